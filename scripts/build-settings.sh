# Sourced by the build scripts.
#
# `launcher`: the CMake settings that put ccache, where it is installed, in front of the compilers,
# so that a rebuild is spared what an earlier one compiled. The sources use precompiled headers made
# in the same build; ccache caches such compiles only when it is told to ignore the headers' fresh
# times and their macros' definitions (both in its hash).
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
fi

# `test_tree_settings`: the test command's tree (build/ci, also the sequence test's): optimised as a
# user's build, warnings as errors, with line tables only for debug information: a backtrace or a
# failure keeps its functions, files and lines, and the compile takes a third less time.
test_tree_settings=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DVAEL_WERROR=ON
  "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG")
