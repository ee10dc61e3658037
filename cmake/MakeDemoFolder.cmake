# A folder made once for the tests of a ctest run: FOLDER removed and made afresh by make-demo with the
# tools of BUILD_DIR; with COMPONENTS (a comma list), those install components are put there first, the
# program folder the demo is laid over.
#   cmake -DSOURCE_DIR=<source> -DBUILD_DIR=<build> -DFOLDER=<folder> [-DCOMPONENTS=a,b] -P MakeDemoFolder.cmake
foreach(needed SOURCE_DIR BUILD_DIR FOLDER)
  if(NOT ${needed})
    message(FATAL_ERROR "MakeDemoFolder: ${needed} is not given")
  endif()
endforeach()

file(REMOVE_RECURSE "${FOLDER}")
string(REPLACE "," ";" components "${COMPONENTS}")
foreach(component IN LISTS components)
  execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${FOLDER}" --component ${component}
                  RESULT_VARIABLE failed OUTPUT_QUIET)
  if(failed)
    message(FATAL_ERROR "MakeDemoFolder: the install of ${component} into ${FOLDER} failed: ${failed}")
  endif()
endforeach()
execute_process(COMMAND "${SOURCE_DIR}/scripts/make-demo.sh" "${BUILD_DIR}" "${FOLDER}" RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "MakeDemoFolder: make-demo failed on ${FOLDER}: ${failed}")
endif()
