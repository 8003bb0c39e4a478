# vael_test(NAME name SOURCES ... [LIBS ...] [UI] [LABELS ...])
# A GoogleTest executable whose tests are registered with CTest one by one.
# UI tests get JUCE's GUI test main (tests/support) and run headless.
include(GoogleTest)

function(vael_test)
  cmake_parse_arguments(T "UI;NO_MAIN" "NAME" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE vael_project ${T_LIBS} GTest::gmock)
  if(T_UI)
    target_link_libraries(${T_NAME} PRIVATE vael_test_ui_main)
  elseif(NOT T_NO_MAIN)
    target_link_libraries(${T_NAME} PRIVATE GTest::gtest_main)
  endif()
  set(labels ${T_LABELS})
  if(T_UI)
    list(APPEND labels ui)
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
