# vael_embed_text(TARGET <target> FILE <text file> VARIABLE <qualified::name>)
# Compiles a text file into <target> as `const std::string_view <qualified::name>`, constant-initialised,
# regenerated whenever the file changes. The header that declares the variable is the caller's.
#
# Run as a script (cmake -P) with EMBED_TEXT_IN, EMBED_TEXT_OUT and EMBED_TEXT_VARIABLE it writes the source.
if(CMAKE_SCRIPT_MODE_FILE)
  file(READ "${EMBED_TEXT_IN}" bytes HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${bytes}")
  string(REGEX REPLACE "(('\\\\x..',){16})" "\\1\n    " bytes "${bytes}")
  string(REGEX MATCH "^(.*)::([^:]+)$" matched "${EMBED_TEXT_VARIABLE}")
  set(namespace "${CMAKE_MATCH_1}")
  set(name "${CMAKE_MATCH_2}")
  get_filename_component(source_name "${EMBED_TEXT_IN}" NAME)
  file(WRITE "${EMBED_TEXT_OUT}.tmp"
"// Generated at build time from ${source_name}; edit that file instead.
#include <string_view>

namespace {
constexpr char text[] = {
    ${bytes}'\\0' };
} // namespace

namespace ${namespace} {
extern const std::string_view ${name};
constinit const std::string_view ${name} { text, sizeof text - 1 };
} // namespace ${namespace}
")
  file(COPY_FILE "${EMBED_TEXT_OUT}.tmp" "${EMBED_TEXT_OUT}" ONLY_IF_DIFFERENT)
  file(REMOVE "${EMBED_TEXT_OUT}.tmp")
  return()
endif()

set(VAEL_EMBED_TEXT_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

function(vael_embed_text)
  cmake_parse_arguments(T "" "TARGET;FILE;VARIABLE" "" ${ARGN})
  get_filename_component(stem "${T_FILE}" NAME_WE)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/embedded_text/${stem}.cpp)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DEMBED_TEXT_IN=${T_FILE} -DEMBED_TEXT_OUT=${out} -DEMBED_TEXT_VARIABLE=${T_VARIABLE}
            -P ${VAEL_EMBED_TEXT_SCRIPT}
    DEPENDS ${T_FILE} ${VAEL_EMBED_TEXT_SCRIPT}
    COMMENT "Embedding ${stem} text"
    VERBATIM)
  target_sources(${T_TARGET} PRIVATE ${out})
endfunction()
