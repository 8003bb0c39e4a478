# Sourced by the build scripts: sets `launcher` to the CMake settings that put ccache, where it is
# installed, in front of the compilers, so that a rebuild is spared what an earlier one compiled.
# The sources use precompiled headers made in the same build; ccache caches such compiles only when
# it is told to ignore the headers' fresh times and their macros' definitions (both in its hash).
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
fi
