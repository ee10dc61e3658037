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

# Unity builds: the .cpp files of a target are compiled a batch at a time, so the Qt and GoogleTest
# headers every file includes are parsed once a batch rather than once a file. A file that cannot share
# a batch with its neighbours is taken out in its folder's CMakeLists.txt (SKIP_UNITY_BUILD_INCLUSION),
# with the reason beside it. Batches of 8 compile the tree in about half the CPU time of file by file;
# batches of 16 saved a tenth more but met more clashes of names and make the rebuild after an edit of one
# file longer. -DCMAKE_UNITY_BUILD=OFF builds file by file.
if(NOT DEFINED CMAKE_UNITY_BUILD)
  set(CMAKE_UNITY_BUILD ON CACHE BOOL "Compile the .cpp files of a target in batches")
endif()
if(NOT DEFINED CMAKE_UNITY_BUILD_BATCH_SIZE)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE 8 CACHE STRING "Files in one unity batch (0: the whole target)")
endif()
# In a batch each .cpp file is an included file, and GCC takes a test fixture in an unnamed namespace
# there for one in a header (-Wsubobject-linkage), which it is not.
if(CMAKE_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(-Wno-subobject-linkage)
endif()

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
