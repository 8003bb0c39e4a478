# Settings shared by the project's own targets, carried on INTERFACE targets rather than global flags.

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

# vael_library(name [STATIC|INTERFACE]): our library target vael_<name> with alias vael::<name>.
function(vael_library name)
  set(kind STATIC)
  if(ARGC GREATER 1)
    set(kind ${ARGV1})
  endif()
  add_library(vael_${name} ${kind})
  add_library(vael::${name} ALIAS vael_${name})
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
