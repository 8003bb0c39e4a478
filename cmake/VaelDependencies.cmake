# Every dependency comes from Debian 12's packages (scripts/install-deps installs them).
# Each lookup fails early with the package that provides it.
find_package(PkgConfig REQUIRED)

macro(vael_find name apt)
  find_package(${name} ${ARGN})
  if(NOT ${name}_FOUND)
    message(FATAL_ERROR "${name} not found: install the Debian package '${apt}' (or run scripts/install-deps)")
  endif()
endmacro()

macro(vael_pkg var module apt)
  pkg_check_modules(${var} IMPORTED_TARGET ${module})
  if(NOT ${var}_FOUND)
    message(FATAL_ERROR "${module} not found: install the Debian package '${apt}' (or run scripts/install-deps)")
  endif()
endmacro()

set(THREADS_PREFER_PTHREAD_FLAG ON)
find_package(Threads REQUIRED)
vael_find(Protobuf libprotobuf-dev)
if(NOT Protobuf_PROTOC_EXECUTABLE)
  message(FATAL_ERROR "protoc not found: install the Debian package 'protobuf-compiler'")
endif()
vael_find(OpenSSL libssl-dev)
vael_find(cpprestsdk libcpprest-dev CONFIG)
vael_find(Boost libboost-iostreams-dev 1.74 COMPONENTS iostreams system thread)
vael_find(ZLIB zlib1g-dev)
vael_find(fmt libfmt-dev CONFIG)
vael_find(spdlog libspdlog-dev CONFIG)
vael_find(nlohmann_json nlohmann-json3-dev 3.11 CONFIG)
vael_pkg(HIDAPI hidapi-hidraw libhidapi-dev)
vael_pkg(LIBSECRET libsecret-1 libsecret-1-dev)
vael_pkg(LIBUDEV libudev libudev-dev)
vael_pkg(LIBSYSTEMD libsystemd libsystemd-dev)
vael_pkg(LIBUUID uuid uuid-dev)

# hidapi's header only: library targets leave the symbols open and each executable picks the
# implementation (the editor and tools link libhidapi-hidraw, tests and benchmarks link sim/hid).
add_library(vael_hidapi_headers INTERFACE)
add_library(vael::hidapi_headers ALIAS vael_hidapi_headers)
target_include_directories(vael_hidapi_headers SYSTEM INTERFACE ${HIDAPI_INCLUDE_DIRS})

if(VAEL_BUILD_TESTS)
  vael_find(GTest libgtest-dev CONFIG)
endif()
if(VAEL_BUILD_BENCHMARKS)
  vael_find(benchmark libbenchmark-dev CONFIG)
endif()
