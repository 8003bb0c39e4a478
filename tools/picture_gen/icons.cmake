# The hand-written SVG icons and the empty-pedal outline in data/icons, embedded as they are.
set(VAEL_ICON_FILES
  info alert-circle-red alert-circle app-laptop amp-circle amp-found amp-settings amp arrow-down
  arrow-left arrow-right arrow-up check-circle drag-handle edit-list launch more-tab-bar play
  plus-white plus remove-fx rescan selected songs tuner-active x)
list(TRANSFORM VAEL_ICON_FILES PREPEND ${PROJECT_SOURCE_DIR}/data/icons/icon-)
list(TRANSFORM VAEL_ICON_FILES APPEND .svg)
list(APPEND VAEL_ICON_FILES ${PROJECT_SOURCE_DIR}/data/icons/pedal_empty.svg)
set_property(GLOBAL APPEND PROPERTY VAEL_RESOURCE_FILES ${VAEL_ICON_FILES})
# For the tests of the icons.
set_property(GLOBAL PROPERTY VAEL_ICON_FILES ${VAEL_ICON_FILES})
