# The generated pictures: the knob frame sets and legends the picture generator writes into the
# build tree, checked from their files; and the generator's style-table reading.
get_property(picture_dir GLOBAL PROPERTY VAEL_PICTURE_DIR)
get_property(picture_list GLOBAL PROPERTY VAEL_PICTURE_LIST)
if(picture_list)
  vael_test(NAME assets_picture_tests
    SOURCES PictureManifestTest.cpp PictureStyleTableTest.cpp
    LIBS vael::picture_gen_core
    LABELS assets)
  target_compile_definitions(assets_picture_tests PRIVATE
    VAEL_PICTURE_LIST="${picture_list}"
    VAEL_PICTURE_FONT="${VAEL_PICTURE_FONT}"
    VAEL_CATALOGUE="${PROJECT_SOURCE_DIR}/data/catalogue.json")
  add_dependencies(assets_picture_tests vael_pictures)
endif()
