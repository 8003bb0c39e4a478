# The DSP-unit catalogue of the device model: its classes and the embedded device data that
# tools/embed_data generates from data/ at build time (never committed).
set(vael_catalogue_data
  ${PROJECT_SOURCE_DIR}/data/catalogue.json
  ${PROJECT_SOURCE_DIR}/data/presets/brantor-vx.json
  ${PROJECT_SOURCE_DIR}/data/presets/dravik-vx.json)
set(vael_catalogue_out ${CMAKE_CURRENT_BINARY_DIR}/embedded)
set(vael_catalogue_generated
  ${vael_catalogue_out}/DspUnitData.cpp
  ${vael_catalogue_out}/ProductProfileData.cpp
  ${vael_catalogue_out}/PresetData.cpp)
add_custom_command(
  OUTPUT ${vael_catalogue_generated}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${vael_catalogue_out}
  COMMAND vael_embed_data ${PROJECT_SOURCE_DIR}/data ${vael_catalogue_out}
  # The tool rewrites a file only when it changes; touch them so the rule is satisfied either way.
  COMMAND ${CMAKE_COMMAND} -E touch_nocreate ${vael_catalogue_generated}
  DEPENDS vael_embed_data ${vael_catalogue_data}
  COMMENT "Validating and embedding the unit catalogue, product profiles and presets"
  VERBATIM)
# The texts are long string literals.
set_source_files_properties(${vael_catalogue_generated} PROPERTIES COMPILE_OPTIONS -Wno-overlength-strings)

target_sources(vael_model PRIVATE
  ${vael_catalogue_generated}
  DSPUnitItemModel.cpp
  EffectCategoryModel.cpp
  NodeInfoModel.cpp
  ZELTCache.cpp)
target_link_libraries(vael_model PUBLIC vael::device_types)
