# JUCE from Debian's juce-modules-source, compiled once into one static library (vael::juce)
# that the editor, the tools and the UI tests share. Dependants include the module headers
# (<juce_gui_basics/juce_gui_basics.h>, ...) and get the same definitions; the module sources
# are compiled only here.
find_package(JUCE CONFIG)
if(NOT JUCE_FOUND)
  message(FATAL_ERROR "JUCE not found: install the Debian package 'juce-modules-source'")
endif()

add_library(vael_juce STATIC)
add_library(vael::juce ALIAS vael_juce)
target_link_libraries(vael_juce
  PRIVATE
    juce::juce_core juce::juce_events juce::juce_data_structures juce::juce_graphics
    juce::juce_gui_basics juce::juce_gui_extra juce::juce_audio_basics juce::juce_audio_devices
    juce::juce_recommended_config_flags
  PUBLIC
    # Debian's JUCE decodes images with the system libpng and libjpeg.
    juce::pkgconfig_JUCE_IMG_LINUX_DEPS
    vael_sanitizers)
target_compile_definitions(vael_juce
  PUBLIC
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_MODAL_LOOPS_PERMITTED=1
    JUCE_STANDALONE_APPLICATION=1
    JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
    JUCE_STRICT_REFCOUNTEDPOINTER=1
    JUCE_USE_XRANDR=1
    JUCE_USE_XINERAMA=1
    JUCE_USE_XCURSOR=1
    JUCE_ALSA=1
    JUCE_JACK=0
    _TURN_OFF_PLATFORM_STRING)
# Hand the modules' include paths and definitions on to dependants, not their sources.
target_include_directories(vael_juce SYSTEM INTERFACE $<TARGET_PROPERTY:vael_juce,INCLUDE_DIRECTORIES>)
target_compile_definitions(vael_juce INTERFACE $<TARGET_PROPERTY:vael_juce,COMPILE_DEFINITIONS>)
# vael_precompile_juce(target): a library of ours most of whose sources include the framework's GUI
# module precompiles it with the standard headers.
function(vael_precompile_juce target)
  if(VAEL_PRECOMPILED_HEADERS)
    target_precompile_headers(${target} PRIVATE <juce_gui_basics/juce_gui_basics.h>)
  endif()
endfunction()
