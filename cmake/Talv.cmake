# Every folder of the tree is one library named after its path ("platform/win" -> platform_win), built from
# the .cpp files it holds; tests/<folder> is one GoogleTest program for it.

function(talv_target_name out dir)
  string(REPLACE "/" "_" name "${dir}")
  set(${out} ${name} PARENT_SCOPE)
endfunction()

# talv_library([SHARED] DEPS <targets...>)  -- called from the folder's own CMakeLists.txt. SHARED builds a
# shared library, for state that must be one per process although the program and the packages it loads
# each link the folder (a static library would give every package a copy of its own). A shared folder
# links only shared libraries (Qt) or other shared folders.
function(talv_library)
  cmake_parse_arguments(A "SHARED" "" "DEPS" ${ARGN})
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  talv_target_name(target ${rel})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB hdrs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(srcs AND A_SHARED)
    # Its own flags (position-independent code) do not match the shared precompiled headers.
    add_library(${target} SHARED ${srcs} ${hdrs})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${A_DEPS})
  elseif(srcs)
    add_library(${target} STATIC ${srcs} ${hdrs})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${A_DEPS})
    talv_share_pch_later(${target})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${A_DEPS})
  endif()
  if(srcs)
    _talv_moc_later(${target})
  endif()
  set(TALV_LAST_TARGET ${target} PARENT_SCOPE)
endfunction()

# Qt's moc runs for a target only when one of its files, or a header beside one of them with its name,
# declares a meta-object: a target with none would still pay a moc step and a compiled file of its own.
# The decision waits for the end of the folder's CMakeLists.txt, which may still add files.
function(_talv_moc_later target)
  cmake_language(EVAL CODE "cmake_language(DEFER CALL _talv_moc_if_needed [[${target}]])")
endfunction()

function(_talv_moc_if_needed target)
  get_target_property(files ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  foreach(file IN LISTS files)
    cmake_path(ABSOLUTE_PATH file BASE_DIRECTORY ${dir})
    cmake_path(REPLACE_EXTENSION file LAST_ONLY .h OUTPUT_VARIABLE header)
    foreach(candidate IN ITEMS ${file} ${header})
      if(EXISTS ${candidate})
        file(STRINGS ${candidate} meta REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE" LIMIT_COUNT 1)
        if(meta)
          return()
        endif()
      endif()
    endforeach()
  endforeach()
  set_target_properties(${target} PROPERTIES AUTOMOC OFF)
endfunction()

# The folders a ctest run makes once, before the tests that read them, rather than each test program
# making its own: make-demo takes long. Each test takes a copy (tests/support/MadeDemoFolder.h), since
# tests change their folder. The demo work folder, and the installed program folder with the demo laid
# over it, as the deliverables' tests start the programs there. Every test program that reads one builds
# all the tools make-demo runs, so that the folder is the same whichever program was built.
set(TALV_DEMO_FOLDER ${PROJECT_BINARY_DIR}/demo-for-tests)
set(TALV_INSTALLED_DEMO_FOLDER ${PROJECT_BINARY_DIR}/installed-demo-for-tests)
set(TALV_DEMO_TOOLS dbftool catalogue Recast32 ppdform packwell-pack qorprint_forms)

# The tests that make the folders, each removing its folder and making it afresh: the setup of the fixture
# the reading tests require.
function(talv_demo_fixtures)
  foreach(fixture demo installed_demo)
    set(args -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DBUILD_DIR=${PROJECT_BINARY_DIR})
    if(fixture STREQUAL "demo")
      list(APPEND args -DFOLDER=${TALV_DEMO_FOLDER})
    else()
      list(APPEND args -DFOLDER=${TALV_INSTALLED_DEMO_FOLDER} -DCOMPONENTS=framework,talv_zrn)
    endif()
    add_test(NAME ${fixture}_folder COMMAND ${CMAKE_COMMAND} ${args} -P ${PROJECT_SOURCE_DIR}/cmake/MakeDemoFolder.cmake)
    set_tests_properties(${fixture}_folder PROPERTIES FIXTURES_SETUP talv_${fixture}_folder TIMEOUT 600)
  endforeach()
endfunction()

# The tests of the suites named (a parameterized suite with its prefix, "Rows/Suite") require the fixture
# and are told its folder in `variable`. Which tests a program holds is known only once it is built, when
# ctest reads the list its discovery wrote, so the properties are set there, after that list.
function(_talv_fixture_suites target fixture variable folder)
  list(JOIN ARGN "|" suites)
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}_${fixture}.cmake)
  file(WRITE ${script} "foreach(test IN LISTS ${target}_TESTS)
  if(test MATCHES \"^(${suites})\\\\.\")
    set_tests_properties(\"\${test}\" PROPERTIES FIXTURES_REQUIRED ${fixture}
      ENVIRONMENT_MODIFICATION \"${variable}=set:${folder}\")
  endif()
endforeach()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
  add_dependencies(${target} ${TALV_DEMO_TOOLS})
endfunction()

# talv_tests(DEPS <targets...> [DEMO_SUITES <suites...>] [INSTALLED_DEMO_SUITES <suites...>])  -- called
# from tests/<folder>/CMakeLists.txt. A main.cpp in the folder replaces gtest_main (widget tests set the
# offscreen platform there). The suites named read the demo work folder, or the installed program folder
# with the demo, that the run makes once.
function(talv_tests)
  cmake_parse_arguments(A "" "" "DEPS;DEMO_SUITES;INSTALLED_DEMO_SUITES" ${ARGN})
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  talv_target_name(base ${rel})
  set(target ${base}_tests)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${target} ${srcs})
  _talv_moc_later(${target})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
    target_link_libraries(${target} PRIVATE ${A_DEPS} GTest::gtest GTest::gmock)
  else()
    target_link_libraries(${target} PRIVATE ${A_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  endif()
  target_compile_definitions(${target} PRIVATE
    TALV_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    TALV_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures"
    TALV_BINARY_DIR="${PROJECT_BINARY_DIR}")
  # GCC 12 reports its own std::string concatenation as out of bounds (-Warray-bounds and
  # -Wstringop-overflow, known false positives it stays silent about in a system header) once the
  # standard library comes from a precompiled header; the tests' path building meets them. The
  # libraries keep both warnings.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT CMAKE_DISABLE_PRECOMPILE_HEADERS)
    target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-stringop-overflow)
  endif()
  # Test code only drives the libraries, which keep -O2: at -Og it compiles in about half the time and
  # keeps the warnings that need flow analysis.
  target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-Og>)
  talv_share_pch_later(${target})
  include(GoogleTest)
  gtest_discover_tests(${target}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
  if(A_DEMO_SUITES)
    _talv_fixture_suites(${target} talv_demo_folder TALV_DEMO_FOLDER ${TALV_DEMO_FOLDER} ${A_DEMO_SUITES})
  endif()
  if(A_INSTALLED_DEMO_SUITES)
    _talv_fixture_suites(${target} talv_installed_demo_folder TALV_INSTALLED_DEMO_FOLDER
                         ${TALV_INSTALLED_DEMO_FOLDER} ${A_INSTALLED_DEMO_SUITES})
  endif()
endfunction()

# Precompiled headers. Targets that compile alike (the same header set, the same definitions and options
# from the libraries they link beyond Qt's module markers, the same options of their own) share one
# precompiled header, built once by a small target of its own (talv_pch_<kind>_<flags>), rather than each
# target building its own: a precompiled header is about as costly as a few files. It holds the standard and GoogleTest headers most
# files of the tree include, and for targets that link Qt Gui (the layers whose files are Qt code) the Qt
# headers most of them include. Targets that link only Qt Core, through platform/win, get no Qt headers:
# most of their files (the xBase engine) are plain C++ and use words such as `slots` that Qt's headers
# define as macros. A file still includes what it uses; the precompiled header only makes that cheaper. A
# folder that sets precompiled headers of its own keeps them. -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON builds
# without any.
set(TALV_PCH_STD
  <algorithm> <array> <cstdint> <cstring> <filesystem> <functional> <map> <memory> <optional>
  <stdexcept> <string> <string_view> <utility> <vector>)
set(TALV_PCH_QT_CORE <QObject> <QString> <QStringList> <QList> <QDir> <QFile> <QFileInfo>)
set(TALV_PCH_QT_GUI <QKeyEvent>)
set(TALV_PCH_QT_WIDGETS <QApplication> <QWidget> <QDialog> <QLabel> <QLineEdit> <QPushButton> <QCheckBox>)
set(TALV_PCH_TESTS <gtest/gtest.h>)

# The decision waits for the end of the folder's CMakeLists.txt, which may still set headers of its own.
function(talv_share_pch_later target)
  cmake_language(EVAL CODE "cmake_language(DEFER CALL _talv_share_pch [[${target}]])")
endfunction()

# Imported targets reached from <target>'s links that bring compile definitions or options.
function(_talv_flag_sources out target)
  get_target_property(queue ${target} LINK_LIBRARIES)
  set(seen)
  set(found)
  while(queue)
    list(POP_FRONT queue item)
    if(item MATCHES "^\\$<LINK_ONLY:")
      continue()
    endif()
    if(item MATCHES "^\\$<")
      string(REGEX MATCHALL "[A-Za-z0-9_]+::[A-Za-z0-9_]+" item "${item}")
    endif()
    foreach(lib IN LISTS item)
      if(lib IN_LIST seen OR NOT TARGET ${lib})
        continue()
      endif()
      list(APPEND seen ${lib})
      get_target_property(imported ${lib} IMPORTED)
      if(imported)
        get_target_property(defs ${lib} INTERFACE_COMPILE_DEFINITIONS)
        get_target_property(opts ${lib} INTERFACE_COMPILE_OPTIONS)
        if(defs OR opts)
          list(APPEND found ${lib})
        endif()
      endif()
      get_target_property(libs ${lib} INTERFACE_LINK_LIBRARIES)
      if(libs)
        list(APPEND queue ${libs})
      endif()
    endforeach()
  endwhile()
  list(SORT found)
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(_talv_share_pch target)
  get_target_property(own ${target} PRECOMPILE_HEADERS)
  if(own OR CMAKE_DISABLE_PRECOMPILE_HEADERS)
    return()
  endif()
  _talv_flag_sources(sources ${target})
  # The header is built with the least the header set needs (the Qt module of its headers, GoogleTest
  # for tests), so that it fits every target that links more: GCC refuses a header built with a
  # definition the user lacks, not one built without a definition the user has (the QT_<module>_LIB
  # markers of further Qt modules, which no header of the set reads). Other definitions and options the
  # libraries bring must match. The target's own definitions (paths of the programs a test starts,
  # switches of test doubles) are no concern of those headers.
  set(base)
  set(headers ${TALV_PCH_STD})
  if(Qt6::Widgets IN_LIST sources)
    set(base Qt6::Widgets)
    list(APPEND headers ${TALV_PCH_QT_CORE} ${TALV_PCH_QT_GUI} ${TALV_PCH_QT_WIDGETS})
  elseif(Qt6::Gui IN_LIST sources)
    set(base Qt6::Gui)
    list(APPEND headers ${TALV_PCH_QT_CORE} ${TALV_PCH_QT_GUI})
  elseif(Qt6::Core IN_LIST sources)
    set(base Qt6::Core)
  endif()
  if(GTest::gtest IN_LIST sources)
    list(APPEND base GTest::gtest)
    list(APPEND headers ${TALV_PCH_TESTS})
    set(kind tests)
  else()
    set(kind lib)
  endif()
  set(lib_defs)
  set(lib_opts)
  foreach(lib IN LISTS sources)
    get_target_property(defs ${lib} INTERFACE_COMPILE_DEFINITIONS)
    get_target_property(options ${lib} INTERFACE_COMPILE_OPTIONS)
    foreach(def IN LISTS defs)
      if(def AND NOT def MATCHES "^QT_[A-Z0-9]+_LIB$")
        list(APPEND lib_defs ${def})
      endif()
    endforeach()
    if(options)
      list(APPEND lib_opts ${options})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES lib_defs)
  list(REMOVE_DUPLICATES lib_opts)
  # options of the target's own, beyond those of its folder, which the shared target takes from its own
  get_target_property(opts ${target} COMPILE_OPTIONS)
  get_directory_property(folder_opts COMPILE_OPTIONS)
  if(NOT opts)
    set(opts)
  endif()
  if(folder_opts)
    list(REMOVE_ITEM opts ${folder_opts})
  endif()
  string(MD5 flags "${base}|${lib_defs}|${lib_opts}|${opts}|${headers}")
  string(SUBSTRING ${flags} 0 8 flags)
  set(pch talv_pch_${kind}_${flags})
  if(NOT TARGET ${pch})
    set(stub ${PROJECT_BINARY_DIR}/pch/${pch}.cpp)
    file(CONFIGURE OUTPUT ${stub} CONTENT "// compiled only to build the precompiled header\n")
    add_library(${pch} OBJECT ${stub})
    set_target_properties(${pch} PROPERTIES AUTOMOC OFF UNITY_BUILD OFF)
    target_link_libraries(${pch} PRIVATE ${base})
    target_compile_definitions(${pch} PRIVATE ${lib_defs})
    target_compile_options(${pch} PRIVATE ${lib_opts} ${opts})
    target_precompile_headers(${pch} PRIVATE ${headers})
  endif()
  target_precompile_headers(${target} REUSE_FROM ${pch})
endfunction()

# talv_link_whole(<target> <libraries...>)  -- links every object of each static library into <target>,
# not only those something calls, and links <target> again whenever one of them changes: the archives reach
# the linker as options, which the build would not otherwise count among the target's inputs, so a package
# would keep stale copies of the code it holds.
function(talv_link_whole target)
  set(archives)
  foreach(lib IN LISTS ARGN)
    string(APPEND archives " $<TARGET_FILE:${lib}>")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS $<TARGET_FILE:${lib}>)
    add_dependencies(${target} ${lib})
  endforeach()
  target_link_options(${target} PRIVATE "SHELL:-Wl,--whole-archive${archives} -Wl,--no-whole-archive")
endfunction()

# talv_package_host(<target> [LAYERS <libraries...>])  -- a program that loads the framework's plug-in
# packages. A package links only shared libraries and takes the framework's code from the program that
# loads it: the program exports its symbols, and holds the whole of the lower layers packages call (the
# run time, the Windows and class-library layers, values and the common layer), not only the parts it
# calls itself. LAYERS names the layers instead, for a program whose libraries take fewer of them (the
# import-scheme library takes only the platform's).
function(talv_package_host target)
  cmake_parse_arguments(A "" "" "LAYERS" ${ARGN})
  if(NOT A_LAYERS)
    set(A_LAYERS platform_rtl platform_win platform_vcl framework_values framework_common)
  endif()
  set_target_properties(${target} PROPERTIES ENABLE_EXPORTS ON)
  talv_link_whole(${target} ${A_LAYERS})
endfunction()

# The static libraries <target> is built from, at any depth, into <out>.
function(_talv_static_closure out target)
  set(queue ${target})
  set(seen)
  set(found)
  while(queue)
    list(POP_FRONT queue item)
    if(item IN_LIST seen OR NOT TARGET ${item})
      continue()
    endif()
    list(APPEND seen ${item})
    get_target_property(imported ${item} IMPORTED)
    if(imported)
      continue()
    endif()
    get_target_property(type ${item} TYPE)
    if(type STREQUAL "STATIC_LIBRARY")
      list(APPEND found ${item})
    endif()
    foreach(prop LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(libs ${item} ${prop})
      if(libs)
        list(APPEND queue ${libs})
      endif()
    endforeach()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# talv_package_loader(<target> <library>)  -- a loader package (a module the launcher loads) that holds a
# framework program whose package carries <library>: it holds the whole of every static library <library>
# is built from, but not <library> itself, so that the package takes all of the framework's code from it.
# The framework's libraries are position-independent already (Qt asks its users for -fPIC).
function(talv_package_loader target library)
  _talv_static_closure(libs ${library})
  list(REMOVE_ITEM libs ${library})
  get_target_property(direct ${library} LINK_LIBRARIES)
  target_link_libraries(${target} PRIVATE ${direct})
  talv_link_whole(${target} ${libs})
endfunction()
