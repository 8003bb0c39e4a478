vael_test(NAME model_catalogue_tests
  SOURCES
    CatalogueRowsTest.cpp
    EmbeddedDeviceDataTest.cpp
    ZELTCacheTest.cpp
  LIBS vael::model)

# The embedder's refusals, run against broken copies of the shipped data.
vael_test(NAME model_catalogue_data_tests
  SOURCES EmbedDataToolTest.cpp
  LIBS nlohmann_json::nlohmann_json)
add_dependencies(model_catalogue_data_tests vael_embed_data)
target_compile_definitions(model_catalogue_data_tests PRIVATE
  VAEL_EMBED_DATA_TOOL="$<TARGET_FILE:vael_embed_data>"
  VAEL_DATA_DIR="${PROJECT_SOURCE_DIR}/data")
