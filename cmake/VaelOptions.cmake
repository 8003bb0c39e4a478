# Settings shared by the project's own targets, carried on INTERFACE targets rather than global flags,
# but for the one below.

# Disk: every program of the tree keeps its debug information compressed and packs its relative
# relocations (a sanitizer build's programs carry millions). A full tree takes far less space; the
# debuggers read both, and the compiles (and what ccache holds of them) stay as they are.
add_link_options(-gz LINKER:-z,pack-relative-relocs)

add_library(vael_warnings INTERFACE)
add_library(vael::warnings ALIAS vael_warnings)
target_compile_options(vael_warnings INTERFACE
  -Wall -Wextra -Wpedantic $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local> -Wnon-virtual-dtor -Wcast-align -Woverloaded-virtual
  -Wno-missing-field-initializers
  $<$<BOOL:${VAEL_WERROR}>:-Werror>)

# Project-wide definitions every target of ours gets (cpprestsdk's U() macro breaks Boost and fmt).
# Every SPDLOG_DEBUG and SPDLOG_TRACE line is compiled in; the logger's level decides at run time
# which lines appear (spdlog's default level, info, unless the program sets another).
add_library(vael_defs INTERFACE)
add_library(vael::defs ALIAS vael_defs)
target_compile_definitions(vael_defs INTERFACE _TURN_OFF_PLATFORM_STRING
  SPDLOG_ACTIVE_LEVEL=SPDLOG_LEVEL_TRACE
  VAEL_VERSION_STRING="${PROJECT_VERSION}")

# Precompiled headers: the standard library's headers that most sources include, compiled once per
# library of ours (and once for all the test suites, tests/support) instead of once per source.
option(VAEL_PRECOMPILED_HEADERS "Precompile the headers most sources include" ON)
set(VAEL_STANDARD_HEADERS
  <algorithm> <atomic> <chrono> <cstdint> <functional> <map> <memory> <mutex> <optional> <set>
  <sstream> <string> <string_view> <thread> <unordered_map> <utility> <variant> <vector>)

add_library(vael_sanitizers INTERFACE)
add_library(vael::sanitizers ALIAS vael_sanitizers)
if(VAEL_SANITIZER STREQUAL "address")
  # With ASan instrumentation GCC 12 reports maybe-uninitialized inside std::function and <regex>.
  target_compile_options(vael_sanitizers INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                         -fno-sanitize-recover=undefined $<$<CXX_COMPILER_ID:GNU>:-Wno-maybe-uninitialized>)
  target_link_options(vael_sanitizers INTERFACE -fsanitize=address,undefined)
elseif(VAEL_SANITIZER STREQUAL "thread")
  # GCC warns that TSan does not model Boost.Asio's standalone fences; the warning is not ours to fix.
  target_compile_options(vael_sanitizers INTERFACE -fsanitize=thread -fno-omit-frame-pointer
                         $<$<CXX_COMPILER_ID:GNU>:-Wno-tsan>)
  target_link_options(vael_sanitizers INTERFACE -fsanitize=thread)
elseif(NOT VAEL_SANITIZER STREQUAL "")
  message(FATAL_ERROR "VAEL_SANITIZER must be empty, 'address' or 'thread', not '${VAEL_SANITIZER}'")
endif()

# Everything of ours links this one target.
add_library(vael_project INTERFACE)
add_library(vael::project ALIAS vael_project)
target_link_libraries(vael_project INTERFACE vael_warnings vael_defs vael_sanitizers)

# Build-time tools (tools/*) only run while the project builds, so they are never built with the
# sanitizers: instrumented, the picture generator takes minutes for what it draws in seconds.
add_library(vael_tool_project INTERFACE)
target_link_libraries(vael_tool_project INTERFACE vael_warnings vael_defs)

# vael_library(name [STATIC|INTERFACE]): our library target vael_<name> with alias vael::<name>.
function(vael_library name)
  set(kind STATIC)
  if(ARGC GREATER 1)
    set(kind ${ARGV1})
  endif()
  add_library(vael_${name} ${kind})
  add_library(vael::${name} ALIAS vael_${name})
  if(VAEL_PRECOMPILED_HEADERS AND NOT kind STREQUAL "INTERFACE")
    target_precompile_headers(vael_${name} PRIVATE ${VAEL_STANDARD_HEADERS})
  endif()
  if(kind STREQUAL "INTERFACE")
    target_link_libraries(vael_${name} INTERFACE vael_project)
  else()
    target_link_libraries(vael_${name} PUBLIC vael_project)
  endif()
endfunction()

# UBSan's vptr check off for the targets that link this one and for everything that links them.
# Linked after vael_project, the opt-out follows the sanitizer flags on every compile line, where
# it takes effect (a -fno-sanitize=vptr before -fsanitize=...,undefined has none).
add_library(vael_no_vptr_check INTERFACE)
add_library(vael::no_vptr_check ALIAS vael_no_vptr_check)
if(VAEL_SANITIZER STREQUAL "address" OR VAEL_BUILD_FUZZERS)
  target_compile_options(vael_no_vptr_check INTERFACE -fno-sanitize=vptr)
endif()

# vael_tool(name SOURCES ... [LIBS ...]): a build-time tool, built without the sanitizers in every
# build. In a sanitizer build it links plain twins (<target>_tool) of the libraries of ours it
# needs, made from the same sources and settings once every folder has been read; the libraries
# themselves keep the sanitizers for the tests.
function(vael_tool name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  if(VAEL_SANITIZER STREQUAL "")
    target_link_libraries(${name} PRIVATE vael_tool_project ${T_LIBS})
    return()
  endif()
  _vael_tool_map(libs "${T_LIBS}")
  target_link_libraries(${name} PRIVATE vael_tool_project ${libs})
  set_property(GLOBAL APPEND PROPERTY VAEL_TOOL_TWINS ${_vael_tool_twinned})
endfunction()

# The name a tool links in place of `lib`: the twin of a library of ours, the plain project settings
# for vael_project, nothing for the sanitizers, anything else as it is. `lib` may be wrapped in
# $<LINK_ONLY:...>. Sets `_vael_tool_twinned` in the caller to the libraries that need a twin.
function(_vael_tool_map out libs)
  set(mapped)
  set(twinned)
  foreach(lib IN LISTS libs)
    set(prefix "")
    set(suffix "")
    if(lib MATCHES "^\\$<LINK_ONLY:(.*)>$")
      set(lib "${CMAKE_MATCH_1}")
      set(prefix "$<LINK_ONLY:")
      set(suffix ">")
    endif()
    if(lib MATCHES "^vael(::|_)(project|sanitizers)$")
      if(CMAKE_MATCH_2 STREQUAL "project")
        list(APPEND mapped "${prefix}vael_tool_project${suffix}")
      endif()
      continue()
    endif()
    set(ours "")
    if(lib MATCHES "^vael(::|_)([A-Za-z0-9_]+)$")
      set(ours vael_${CMAKE_MATCH_2})
    endif()
    if(ours AND TARGET ${ours})
      list(APPEND twinned ${ours})
      list(APPEND mapped "${prefix}${ours}_tool${suffix}")
    else()
      list(APPEND mapped "${prefix}${lib}${suffix}")
    endif()
  endforeach()
  set(${out} "${mapped}" PARENT_SCOPE)
  set(_vael_tool_twinned "${twinned}" PARENT_SCOPE)
endfunction()

# Makes the plain twin of every library the tools need, and of what those link in turn.
function(_vael_tool_twins)
  get_property(pending GLOBAL PROPERTY VAEL_TOOL_TWINS)
  set(done)
  while(pending)
    list(POP_FRONT pending target)
    if(target IN_LIST done)
      continue()
    endif()
    list(APPEND done ${target})
    get_target_property(type ${target} TYPE)
    get_target_property(source_dir ${target} SOURCE_DIR)
    get_target_property(binary_dir ${target} BINARY_DIR)
    set(twin ${target}_tool)
    if(type STREQUAL "INTERFACE_LIBRARY")
      add_library(${twin} INTERFACE)
      set(properties)
    else()
      get_target_property(sources ${target} SOURCES)
      if(NOT sources)
        set(sources)
      endif()
      set(absolute)
      foreach(source IN LISTS sources)
        if(source AND NOT IS_ABSOLUTE "${source}" AND NOT source MATCHES "^\\$<")
          if(EXISTS "${source_dir}/${source}")
            set(source "${source_dir}/${source}")
          else()
            set(source "${binary_dir}/${source}")
          endif()
        endif()
        list(APPEND absolute "${source}")
      endforeach()
      add_library(${twin} STATIC ${absolute})
      set(properties INCLUDE_DIRECTORIES COMPILE_DEFINITIONS COMPILE_OPTIONS COMPILE_FEATURES)
    endif()
    foreach(property IN LISTS properties ITEMS INTERFACE_INCLUDE_DIRECTORIES
            INTERFACE_SYSTEM_INCLUDE_DIRECTORIES INTERFACE_COMPILE_DEFINITIONS INTERFACE_COMPILE_OPTIONS
            INTERFACE_COMPILE_FEATURES)
      get_target_property(value ${target} ${property})
      if(value)
        # A setting that reads the library's own properties reads the twin's instead.
        string(REPLACE "$<TARGET_PROPERTY:${target}," "$<TARGET_PROPERTY:${twin}," value "${value}")
        set_property(TARGET ${twin} PROPERTY ${property} "${value}")
      endif()
    endforeach()
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(value ${target} ${property})
      if(value)
        _vael_tool_map(mapped "${value}")
        set_property(TARGET ${twin} PROPERTY ${property} "${mapped}")
        list(APPEND pending ${_vael_tool_twinned})
      endif()
    endforeach()
    set_target_properties(${twin} PROPERTIES EXCLUDE_FROM_ALL ON)
  endwhile()
endfunction()
if(NOT VAEL_SANITIZER STREQUAL "")
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _vael_tool_twins)
endif()
