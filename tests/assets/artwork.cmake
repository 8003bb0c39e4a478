# The amplifier, case, lamp, footswitch and application pictures and the hand-written icons, checked
# against the module layout file that names them; also writes a small sheet of every module picture
# (build tree: generated/module_sheet.png) for people to look at.
get_property(artwork_list GLOBAL PROPERTY VAEL_PICTURE_LIST)
get_property(artwork_icons GLOBAL PROPERTY VAEL_ICON_FILES)
if(artwork_list AND VAEL_LAYOUT_FILE)
  list(JOIN artwork_icons "|" artwork_icon_text)
  vael_test(NAME assets_artwork_tests
    SOURCES ArtworkPictureTest.cpp
    LIBS vael::picture_gen_core nlohmann_json::nlohmann_json
    LABELS assets)
  target_compile_definitions(assets_artwork_tests PRIVATE
    VAEL_PICTURE_LIST="${artwork_list}"
    VAEL_LAYOUT_FILE="${VAEL_LAYOUT_FILE}"
    VAEL_STYLES_DIR="${PROJECT_SOURCE_DIR}/data/styles"
    VAEL_ICON_FILES="${artwork_icon_text}"
    VAEL_MODULE_SHEET="${CMAKE_BINARY_DIR}/generated/module_sheet.png")
  add_dependencies(assets_artwork_tests vael_pictures vael_layout_file)
endif()
