# How the tree is compiled and linked so that a clean `make test` stays short on a small machine.
# Included from the top-level CMakeLists.txt right after project(); every choice here was measured on
# the whole tree (user+sys seconds of a clean build), and each can be switched off from the command line.

# The default build is Release at -O2 (rather than CMake's -O3), as optimised as before but without the
# debug information, which was about a third of every test file's compile time. A Debug or RelWithDebInfo
# build (and `make test SAN=1`, which is Debug) keeps -g.
if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE Release CACHE STRING "Debug, Release, RelWithDebInfo or MinSizeRel" FORCE)
endif()
string(REPLACE "-O3" "-O2" CMAKE_CXX_FLAGS_RELEASE "${CMAKE_CXX_FLAGS_RELEASE}")

# Linker: lld where installed (scripts/install-deps.sh installs it): it links the programs in half the CPU
# time of the default linker (ld.bfd). Without it the compiler's default links. -DTALV_LINKER=<name>
# (bfd, gold, lld, mold) asks for another one, -DTALV_LINKER=default for the compiler's own.
set(TALV_LINKER "lld" CACHE STRING "Linker for -fuse-ld= when it works (default: the compiler's own)")
include(CheckLinkerFlag)
if(NOT TALV_LINKER STREQUAL "default")
  check_linker_flag(CXX -fuse-ld=${TALV_LINKER} TALV_LINKER_${TALV_LINKER}_WORKS)
  if(TALV_LINKER_${TALV_LINKER}_WORKS)
    add_link_options(-fuse-ld=${TALV_LINKER})
  else()
    message(STATUS "Linker ${TALV_LINKER} not found: linking with the compiler's default")
  endif()
endif()
