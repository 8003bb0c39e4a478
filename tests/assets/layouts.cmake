# The module layout records, knob frame sequences, the layout manager and the generated layout file.
# The shipped-layout tests decode every embedded picture: 4.6 GB each under TSan.
vael_test(NAME assets_layout_tests UI
  SOURCES LayoutRecordsTest.cpp KnobSequenceLoaderTest.cpp ZELTExtensionManagerTest.cpp LayoutFileTest.cpp
  LIBS vael::assets spdlog::spdlog fmt::fmt
  LABELS assets
  HEAVY_TESTS "ShippedLayouts.*")
target_compile_definitions(assets_layout_tests PRIVATE VAEL_CATALOGUE_FILE="${PROJECT_SOURCE_DIR}/data/catalogue.json")

vael_test(NAME assets_layout_gen_tests SOURCES LayoutGeneratorTest.cpp
  LIBS vael::assets nlohmann_json::nlohmann_json LABELS assets)
target_compile_definitions(assets_layout_gen_tests PRIVATE VAEL_LAYOUT_GEN_TOOL="$<TARGET_FILE:vael_layout_gen>")
add_dependencies(assets_layout_gen_tests vael_layout_gen)
