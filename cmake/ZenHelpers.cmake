# The globs below pick up a new or moved file at the next build, but the moc
# step would not look at it: it reruns only when a file it already knew
# changes. When the set of files of a target changes, its moc timestamp is
# removed so that the step runs again.
function(zen_autogen_follows_sources name srcs)
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_sources.txt)
  string(REPLACE ";" "\n" content "${srcs}")
  set(old "")
  if(EXISTS ${list_file})
    file(READ ${list_file} old)
  endif()
  if(NOT old STREQUAL "${content}")
    file(WRITE ${list_file} "${content}")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/timestamp)
  endif()
endfunction()

# One static library per source folder; the sources are picked up by glob so
# that adding a file never needs an edit here.
function(zen_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  # A subfolder with its own CMakeLists.txt is its own library.
  file(GLOB_RECURSE sublists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(l IN LISTS sublists)
    get_filename_component(subdir ${l} DIRECTORY)
    list(FILTER srcs EXCLUDE REGEX "^${subdir}/")
  endforeach()
  set(has_cpp FALSE)
  foreach(s IN LISTS srcs)
    if(s MATCHES "\\.cpp$")
      set(has_cpp TRUE)
    endif()
  endforeach()
  if(has_cpp)
    add_library(${name} STATIC ${srcs})
    zen_autogen_follows_sources(${name} "${srcs}")
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
  endif()
endfunction()

# One test program per source folder, run offscreen with the program folder
# as working directory so the side files are found. Every program runs under
# the shared test main (tests/support/TestMain.cpp). LABELS: "unit" (the
# default: needs nothing outside the build) or "external" (some of its tests
# compare against a server, program or library outside it). PG: the program
# uses the test run's PostgreSQL server (ctest fixture pg_server,
# tests/support), started once for the whole run.
function(zen_test name)
  cmake_parse_arguments(ARG "PG" "TIMEOUT" "LIBS;LABELS" ${ARGN})
  if("GTest::gtest_main" IN_LIST ARG_LIBS)
    message(FATAL_ERROR "${name}: test programs use the shared main (zen_testmain), not gtest_main")
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  zen_autogen_follows_sources(${name} "${srcs}")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} zen_testmain zen_testsupport GTest::gtest
                                        GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    ZEN_PROGRAM_DIR="${ZEN_PROGRAM_DIR}"
    ZEN_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  add_test(NAME ${name} COMMAND ${name})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 600)
  endif()
  if(NOT ARG_LABELS)
    set(ARG_LABELS unit)
  endif()
  set(env "QT_QPA_PLATFORM=offscreen;ZEN_PROGRAM_DIR=${ZEN_PROGRAM_DIR}")
  if(ARG_PG)
    list(APPEND env "ZEN_PG_SHARED=${ZEN_PG_SHARED_FILE}")
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED pg_server)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT} LABELS "${ARG_LABELS}"
    ENVIRONMENT "${env}")
  add_dependencies(${name} zen_program_files)
endfunction()

# Precompiled headers. Most of a translation unit's compile time goes into
# the Qt and GoogleTest headers, so three sets are compiled once each, in a
# small target of their own, and every target reuses the set it can use:
# "core" (Qt Core and the standard library) for the widget-free libraries,
# "ui" (plus Qt Widgets) for the window libraries and programs, "test" (plus
# GoogleTest) for the test programs. QtTest stays out: its headers depend on
# macros that differ per test folder. A reused header is only valid with the
# same compile flags, which the global options above give every target; GCC
# warns (an error under ZEN_WERROR) if one ever differs. ZEN_PCH=OFF builds
# without, which also shows a missing #include.
option(ZEN_PCH "Precompile the Qt and GoogleTest headers" ON)
set(zen_pch_core <QtCore/QString> <QtCore/QStringList> <QtCore/QVariant> <QtCore/QList>
    <QtCore/QHash> <QtCore/QMap> <QtCore/QSet> <QtCore/QByteArray> <QtCore/QDate>
    <QtCore/QDateTime> <QtCore/QFile> <QtCore/QDir> <QtCore/QFileInfo> <QtCore/QObject>
    <QtCore/QRegularExpression> <QtCore/QTemporaryDir> <QtCore/QCoreApplication>
    <algorithm> <array> <cmath> <functional> <map> <memory> <optional> <string> <vector>)
set(zen_pch_ui ${zen_pch_core} <QtWidgets/QApplication> <QtWidgets/QWidget> <QtWidgets/QDialog>
    <QtWidgets/QLabel> <QtWidgets/QLineEdit> <QtWidgets/QPushButton> <QtWidgets/QComboBox>
    <QtWidgets/QCheckBox> <QtWidgets/QListWidget> <QtWidgets/QTableWidget>
    <QtWidgets/QHeaderView> <QtWidgets/QTreeWidget> <QtWidgets/QTabWidget>
    <QtWidgets/QToolBar> <QtWidgets/QPlainTextEdit> <QtWidgets/QBoxLayout>
    <QtWidgets/QGridLayout> <QtWidgets/QGroupBox> <QtWidgets/QMenu> <QtGui/QAction>
    <QtGui/QPainter> <QtGui/QKeyEvent> <QtCore/QTimer>)
set(zen_pch_test ${zen_pch_ui} <gtest/gtest.h> <gmock/gmock.h>)

# Whether `target` links `what`, directly or through the libraries it links.
function(zen_links target what out)
  set(seen "")
  set(todo ${target})
  set(found FALSE)
  while(todo)
    list(POP_FRONT todo t)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" t "${t}")
    if(t STREQUAL what)
      set(found TRUE)
      break()
    endif()
    if(NOT TARGET ${t} OR t IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${t})
    get_target_property(imported ${t} IMPORTED)
    get_target_property(type ${t} TYPE)
    set(libs "")
    if(NOT imported AND NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(libs ${t} LINK_LIBRARIES)
    endif()
    get_target_property(ilibs ${t} INTERFACE_LINK_LIBRARIES)
    foreach(l IN LISTS libs ilibs)
      if(l AND NOT l MATCHES "-NOTFOUND$")
        list(APPEND todo ${l})
      endif()
    endforeach()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(zen_targets_of dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(d IN LISTS subdirs)
    zen_targets_of(${d} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Called once at the end of the top-level list, when every target exists.
function(zen_apply_pch)
  if(NOT ZEN_PCH)
    return()
  endif()
  file(WRITE ${CMAKE_BINARY_DIR}/zen_pch.cpp "// The precompiled headers' own target.\n")
  add_library(zen_pch_core STATIC ${CMAKE_BINARY_DIR}/zen_pch.cpp)
  target_link_libraries(zen_pch_core PRIVATE Qt6::Core)
  add_library(zen_pch_ui STATIC ${CMAKE_BINARY_DIR}/zen_pch.cpp)
  target_link_libraries(zen_pch_ui PRIVATE Qt6::Widgets)
  add_library(zen_pch_test STATIC ${CMAKE_BINARY_DIR}/zen_pch.cpp)
  target_link_libraries(zen_pch_test PRIVATE Qt6::Widgets GTest::gtest GTest::gmock)
  foreach(kind core ui test)
    set_target_properties(zen_pch_${kind} PROPERTIES AUTOMOC OFF)
    target_precompile_headers(zen_pch_${kind} PRIVATE ${zen_pch_${kind}})
  endforeach()
  zen_targets_of(${PROJECT_SOURCE_DIR} targets)
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$" OR t MATCHES "^zen_pch_")
      continue()
    endif()
    zen_links(${t} Qt6::Core with_core)
    if(NOT with_core)
      continue() # no Qt at all (the overlap engine and what builds on it alone)
    endif()
    zen_links(${t} Qt6::Widgets with_widgets)
    zen_links(${t} GTest::gtest with_gtest)
    if(with_widgets AND with_gtest)
      set(kind test)
    elseif(with_widgets)
      set(kind ui)
    else()
      set(kind core)
    endif()
    target_precompile_headers(${t} REUSE_FROM zen_pch_${kind})
  endforeach()
endfunction()
