# vael_test(NAME name SOURCES ... [LIBS ...] [UI] [DISPLAY] [LABELS ...] [HEAVY_TESTS gtest-filter])
# A GoogleTest executable whose suites are registered with CTest one by one (vael_suite_tests).
# UI tests get JUCE's GUI test main (tests/support) and run headless. DISPLAY tests (UI implied)
# need real windows: each run gets a private Xvfb server (tests/support/run-with-display.sh).
# HEAVY_TESTS names (as a GoogleTest filter, "Suite.*:Other.Case") the tests that need gigabytes
# of memory each in a sanitizer build: registered case by case, they share one CTest resource lock,
# so however many jobs CTest runs, never two of them run at once.
include(GoogleTest)

# The sanitizers' run-time settings for every test of a sanitizer build, kept here so CTest, a
# preset and scripts/run-tests all run tests alike. They go in front of what the environment
# already holds, so a developer's own settings come later and win.
set(VAEL_SANITIZER_TEST_ENVIRONMENT)
if(VAEL_SANITIZER STREQUAL "address")
  list(APPEND VAEL_SANITIZER_TEST_ENVIRONMENT
    "ASAN_OPTIONS=string_prepend:detect_leaks=1:"
    "LSAN_OPTIONS=string_prepend:suppressions=${PROJECT_SOURCE_DIR}/tests/support/lsan.supp:"
    "UBSAN_OPTIONS=string_prepend:suppressions=${PROJECT_SOURCE_DIR}/tests/support/ubsan.supp:print_stacktrace=1:halt_on_error=1:")
elseif(VAEL_SANITIZER STREQUAL "thread")
  list(APPEND VAEL_SANITIZER_TEST_ENVIRONMENT
    "TSAN_OPTIONS=string_prepend:suppressions=${PROJECT_SOURCE_DIR}/tests/support/tsan.supp:halt_on_error=1:")
endif()

# vael_test_environment(test ...): gives tests registered without vael_test the same settings.
function(vael_test_environment)
  if(VAEL_SANITIZER_TEST_ENVIRONMENT)
    set_property(TEST ${ARGN} APPEND PROPERTY ENVIRONMENT_MODIFICATION ${VAEL_SANITIZER_TEST_ENVIRONMENT})
  endif()
endfunction()

# vael_discovered_test_settings(name labels [lock]): the labels and the sanitizer settings of the
# tests that gtest_discover_tests registers under TEST_LIST <name>_TESTS (and <name>_HEAVY, which also
# get `lock`). Discovery at test time hands list values (several labels, several settings) on
# broken, so they are set by a script CTest reads once the discovered tests exist.
function(vael_discovered_test_settings name labels)
  set(heavy_lock "${ARGV2}")
  set(properties_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_properties.cmake)
  file(CONFIGURE OUTPUT ${properties_file} @ONLY CONTENT [=[
if(@name@_TESTS)
  set_tests_properties(${@name@_TESTS} PROPERTIES
    LABELS "@labels@" ENVIRONMENT_MODIFICATION "@VAEL_SANITIZER_TEST_ENVIRONMENT@")
endif()
if(@name@_HEAVY)
  set_tests_properties(${@name@_HEAVY} PROPERTIES
    LABELS "@labels@" ENVIRONMENT_MODIFICATION "@VAEL_SANITIZER_TEST_ENVIRONMENT@" @heavy_lock@)
endif()
]=])
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${properties_file})
endfunction()

# vael_test_support(NAME name SOURCES ... [LIBS ...] [DEFINITIONS ...])
# Helpers that several suites share (message loop, test environments, benches, sheets), compiled
# once per tree and linked into the suites through LIBS. An object library: a suite gets every
# object of it, as if it listed the sources itself, so the helpers' global test environments,
# registered by static objects, take part wherever they did.
function(vael_test_support)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS;DEFINITIONS" ${ARGN})
  add_library(${T_NAME} OBJECT ${T_SOURCES})
  target_link_libraries(${T_NAME} PUBLIC vael_project ${T_LIBS} GTest::gmock)
  target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${T_NAME} PRIVATE ${T_DEFINITIONS})
endfunction()

function(vael_test)
  cmake_parse_arguments(T "UI;DISPLAY;NO_MAIN" "NAME;HEAVY_TESTS" "SOURCES;LIBS;LABELS" ${ARGN})
  if(T_DISPLAY)
    set(T_UI ON)
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE vael_project ${T_LIBS} GTest::gmock)
  # Every suite (vael_suite_tests) starts the executable afresh: linked at a fixed address, it
  # starts without relocating itself first (under the sanitizers that is a fifth of a second, a third
  # of a short suite's whole run). The objects stay position-independent.
  target_link_options(${T_NAME} PRIVATE -no-pie)
  # The suites share two precompiled headers (tests/support): with and without the framework.
  if(VAEL_PRECOMPILED_HEADERS)
    if(T_UI)
      target_precompile_headers(${T_NAME} REUSE_FROM vael_test_headers_ui)
    else()
      target_precompile_headers(${T_NAME} REUSE_FROM vael_test_headers)
    endif()
  endif()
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

  set(environment "VAEL_TEST_DATA=${CMAKE_SOURCE_DIR}/tests/data")
  if(T_HEAVY_TESTS)
    gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
      PROPERTIES TIMEOUT 300 ENVIRONMENT "${environment}"
      TEST_FILTER "${T_HEAVY_TESTS}" TEST_LIST ${T_NAME}_HEAVY)
    vael_discovered_test_settings(${T_NAME} "${labels}" "RESOURCE_LOCK vael_heavy_tests")
  endif()
  vael_suite_tests(${T_NAME} "${labels}" "${environment}" "${T_HEAVY_TESTS}")
endfunction()

# vael_suite_tests(target labels environment exclude): one CTest test per GoogleTest suite of
# `target` (named as the suite), which runs the suite's cases in one process, found when CTest
# runs (cmake/VaelSuiteTests.cmake lists the executable again whenever it was rebuilt). A process
# per case would start the executable thousands of times a run: under the sanitizers, starting and
# ending a suite's process (mapping, registering its globals, the leak check) costs a third of a
# second. Each case still gets 300 s; `exclude` (a GoogleTest filter) names cases left out.
function(vael_suite_tests target labels environment exclude)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake)
  set(tests_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  get_property(emulator TARGET ${target} PROPERTY CROSSCOMPILING_EMULATOR)
  set(template [=[
set(vael_exe [==[$<TARGET_FILE:@target@>]==])
set(vael_tests_file [==[@tests_file@]==])
if(EXISTS "${vael_exe}")
  if(NOT EXISTS "${vael_tests_file}" OR "${vael_exe}" IS_NEWER_THAN "${vael_tests_file}")
    set(vael_emulator [==[@emulator@]==])
    set(vael_dir [==[@CMAKE_CURRENT_BINARY_DIR@]==])
    set(vael_exclude [==[@exclude@]==])
    set(vael_timeout 300)
    set(vael_labels [==[@labels@]==])
    set(vael_environment [==[@environment@]==])
    set(vael_environment_modification [==[@VAEL_SANITIZER_TEST_ENVIRONMENT@]==])
    include([==[@PROJECT_SOURCE_DIR@/cmake/VaelSuiteTests.cmake]==])
  endif()
  include("${vael_tests_file}")
else()
  add_test([==[@target@_NOT_BUILT]==] [==[@target@_NOT_BUILT]==])
endif()
]=])
  string(CONFIGURE "${template}" content @ONLY)
  file(GENERATE OUTPUT ${include_file} CONTENT "${content}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
