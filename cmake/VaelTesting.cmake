# vael_test(NAME name SOURCES ... [LIBS ...] [UI] [DISPLAY] [LABELS ...])
# A GoogleTest executable whose tests are registered with CTest one by one.
# UI tests get JUCE's GUI test main (tests/support) and run headless. DISPLAY tests (UI implied)
# need real windows: each run gets a private Xvfb server (tests/support/run-with-display.sh).
include(GoogleTest)

function(vael_test)
  cmake_parse_arguments(T "UI;DISPLAY;NO_MAIN" "NAME" "SOURCES;LIBS;LABELS" ${ARGN})
  if(T_DISPLAY)
    set(T_UI ON)
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE vael_project ${T_LIBS} GTest::gmock)
  # Shared test helpers: "support/Deadlines.h", ...
  target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  if(T_UI)
    target_link_libraries(${T_NAME} PRIVATE vael_test_ui_main)
  elseif(NOT T_NO_MAIN)
    target_link_libraries(${T_NAME} PRIVATE GTest::gtest_main)
  endif()
  set(labels ${T_LABELS})
  if(T_UI)
    list(APPEND labels ui)
  endif()
  if(T_DISPLAY)
    list(APPEND labels display)
    # Read when the tests are discovered and when each runs.
    set_property(TARGET ${T_NAME} PROPERTY CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/tests/support/run-with-display.sh)
  endif()
  # An empty LABELS value would swallow the next property name, so add it only when there is one.
  set(properties TIMEOUT 300 ENVIRONMENT "VAEL_TEST_DATA=${CMAKE_SOURCE_DIR}/tests/data")
  if(labels)
    string(REPLACE ";" "\\;" labels "${labels}")
    list(APPEND properties LABELS "${labels}")
  endif()
  gtest_discover_tests(${T_NAME}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ${properties})
endfunction()
