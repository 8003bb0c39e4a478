# Read by CTest (through a suite's include file, see vael_suite_tests in VaelTesting.cmake) when the
# suite's executable is newer than its list of tests: lists the executable's GoogleTest suites and
# writes one CTest test per suite, each running every case of its suite in one process.
#
# Set by the include file: vael_exe, vael_emulator (a list, may be empty), vael_dir (working
# directory), vael_tests_file (written here), vael_exclude (a GoogleTest filter of cases left out,
# may be empty), vael_timeout (seconds per case), vael_labels, vael_environment and
# vael_environment_modification (lists).

execute_process(
  COMMAND ${vael_emulator} "${vael_exe}" --gtest_list_tests
  WORKING_DIRECTORY "${vael_dir}"
  TIMEOUT 60
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE listing_errors
  RESULT_VARIABLE listed)
if(NOT listed EQUAL 0)
  message(FATAL_ERROR "cannot list the tests of ${vael_exe} (${listed}):\n${listing}\n${listing_errors}")
endif()

# "Suite." (a typed suite adds "  # TypeParam = ...") starts a suite; its cases follow, indented.
set(suites "")
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  if(line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.( +#.*)?$")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
    set(count_${suite} 0)
  elseif(line MATCHES "^  [A-Za-z_]" AND DEFINED suite)
    math(EXPR count_${suite} "${count_${suite}} + 1")
  endif()
endforeach()
if(suites STREQUAL "")
  message(FATAL_ERROR "${vael_exe} lists no tests:\n${listing}")
endif()

set(command "")
foreach(part IN LISTS vael_emulator)
  string(APPEND command " [==[${part}]==]")
endforeach()
set(content "")
foreach(suite IN LISTS suites)
  set(filter "${suite}.*")
  if(vael_exclude)
    string(APPEND filter "-${vael_exclude}")
  endif()
  # A suite's time-out is its cases' own, added up: a case that hangs still ends the run. Before
  # CTest has timed a run, it starts the tests of the highest cost first: here the case count.
  math(EXPR timeout "${vael_timeout} * ${count_${suite}}")
  # Each list goes in one bracket argument whole: the property gets its elements.
  string(APPEND content
    "add_test([==[${suite}]==]${command} [==[${vael_exe}]==] [==[--gtest_filter=${filter}]==])\n"
    "set_tests_properties([==[${suite}]==] PROPERTIES WORKING_DIRECTORY [==[${vael_dir}]==] "
    "TIMEOUT ${timeout} COST ${count_${suite}} LABELS [==[${vael_labels}]==] ENVIRONMENT [==[${vael_environment}]==] "
    "ENVIRONMENT_MODIFICATION [==[${vael_environment_modification}]==])\n")
endforeach()
file(WRITE "${vael_tests_file}" "${content}")
