# Shared build helpers for every module.

set(VO_WARNING_FLAGS -Wall -Wextra)
if(VO_WARNINGS_AS_ERRORS)
  list(APPEND VO_WARNING_FLAGS -Werror)
  # GCC 12 at -O3 reports overlapping copies inside libstdc++ string code that cannot happen (its known -Wrestrict
  # false positive on string concatenation); it stays a warning, not an error.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12)
    list(APPEND VO_WARNING_FLAGS -Wno-error=restrict)
  endif()
endif()

# In a unity build every source is an included file, and GCC then takes a test fixture in an anonymous namespace,
# used as the base of a TEST_F class, for a header's type leaking into other files.
if(VO_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND VO_WARNING_FLAGS -Wno-subobject-linkage)
endif()

# vo_add_module(<target> SOURCES <files...> [DEPS <targets...>])
# A static library of the listed sources (paths relative to the calling folder; headers and .qrc files listed too),
# included as "<folder>/<file>.h" from the repository root. A new source file joins the build by being listed.
function(vo_add_module target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
  target_compile_options(${target} PRIVATE ${VO_WARNING_FLAGS})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
endfunction()

# Every test runs with a home of its own (tests/support/own-home.sh): HOME and the XDG base folders point into a
# fresh temporary folder, so that nothing a test, the application it starts or a library under it writes lands in
# the home of whoever runs the suite. Tests are added through vo_add_test or the functions below, never add_test.
set(VO_OWN_HOME ${PROJECT_SOURCE_DIR}/tests/support/own-home.sh)

# vo_add_test(<name> <command> [args...])
# A ctest test running <command> with a home of its own; properties are set with set_tests_properties as usual.
function(vo_add_test name)
  add_test(NAME ${name} COMMAND ${VO_OWN_HOME} ${ARGN})
endfunction()

# vo_add_test_suite(<name> SOURCES <files...> DEPS <targets...>)
# One GoogleTest executable of the listed sources, each test registered with ctest. Runs on the offscreen Qt
# platform: no display needed.
function(vo_add_test_suite name)
  cmake_parse_arguments(ARG "" "" "DEPS;SOURCES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${VO_WARNING_FLAGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} VoTestSupport GTest::gmock)
  target_compile_definitions(${name} PRIVATE VO_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
                             VO_SOURCE_DIR="${PROJECT_SOURCE_DIR}" VO_BINARY_DIR="${CMAKE_BINARY_DIR}")
  # gtest_discover_tests runs the suite, to list and to run each test, through the target's emulator: the one
  # hook it offers for a launcher, used here to give each test its own home.
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR ${VO_OWN_HOME})
  gtest_discover_tests(${name}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS unit
    DISCOVERY_TIMEOUT 60
    DISCOVERY_MODE PRE_TEST)
endfunction()

# vo_add_display_test(<name> DEPS <targets...> SOURCES <files...> [SIZE <WxH>] [ENVIRONMENT <VAR=value...>])
# A GoogleTest executable that needs a real X11 desktop: ctest runs it inside tests/support/with-display.sh,
# which starts Xvfb (Mesa software OpenGL), openbox and picom for it and stops them afterwards. SIZE is the
# screen's size (1280x800 by default); ENVIRONMENT is handed to the fixture (VO_FIXTURE_COMPOSITOR=0: no picom).
function(vo_add_display_test name)
  cmake_parse_arguments(ARG "" "SIZE" "DEPS;SOURCES;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${VO_WARNING_FLAGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} VoTestSupport GTest::gmock)
  target_compile_definitions(${name} PRIVATE VO_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
                             VO_SOURCE_DIR="${PROJECT_SOURCE_DIR}" VO_BINARY_DIR="${CMAKE_BINARY_DIR}"
                             VO_DISPLAY_TEST=1)
  set(size_args)
  if(ARG_SIZE)
    set(size_args --size ${ARG_SIZE})
  endif()
  vo_add_test(${name} ${PROJECT_SOURCE_DIR}/tests/support/with-display.sh ${size_args} $<TARGET_FILE:${name}>)
  # Each runs its own X server, compositor and software OpenGL (two rendering threads, see with-display.sh): two
  # processors' worth, so that ctest does not start more of them than the machine can draw for.
  set_tests_properties(${name} PROPERTIES LABELS display TIMEOUT 600 PROCESSORS 2)
  if(ARG_ENVIRONMENT)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${ARG_ENVIRONMENT}")
  endif()
endfunction()

# vo_add_display_tests(<prefix> SOURCES <files...> DEPS <targets...>)
# Each listed source (display/*.cpp by convention) becomes its own display test, named <prefix>_<file stem>.
function(vo_add_display_tests prefix)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  foreach(file IN LISTS ARG_SOURCES)
    get_filename_component(stem ${file} NAME_WE)
    vo_add_display_test(${prefix}_${stem} DEPS ${ARG_DEPS} SOURCES ${file})
  endforeach()
endfunction()

# vo_add_quick_tests(<prefix> <executable> <files...>)
# Each listed QML file (quick/tst_*.qml by convention) becomes a ctest test <prefix><file stem> (label quick) that
# runs the Qt Quick Test <executable> on that file on the offscreen platform.
function(vo_add_quick_tests prefix executable)
  foreach(file IN LISTS ARGN)
    get_filename_component(stem ${file} NAME_WE)
    vo_add_test(${prefix}${stem} $<TARGET_FILE:${executable}> -input ${CMAKE_CURRENT_SOURCE_DIR}/${file})
    set_tests_properties(${prefix}${stem} PROPERTIES LABELS quick
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_QUICK_CONTROLS_STYLE=Basic")
  endforeach()
endfunction()

# Every QML module's build output under one folder, so that qmlcachegen and qmllint find the modules it imports.
set(QT_QML_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/qml)

# vo_add_qml_module(<target> URI <uri> [QML_FILES <files...>] [SINGLETONS <files...>] [SOURCES <files...>]
#                   [RESOURCES <files...>] [DEPS <targets...>] [DEPENDENCIES <uris...>])
# One QML module per folder: a static library holding the module's C++ types and its QML files, compiled ahead of
# time by qmlcachegen. QML files are listed by hand (SINGLETONS are QML files with `pragma Singleton`). The module
# lives in the resources under the engine's built-in import path, so `import <uri>` works with no import path set.
# A consumer makes sure the module's types are registered by calling vo::ensureQmlModules() (app/ui/studio).
function(vo_add_qml_module target)
  cmake_parse_arguments(ARG "" "URI" "QML_FILES;SINGLETONS;SOURCES;RESOURCES;DEPS;DEPENDENCIES" ${ARGN})
  qt_add_library(${target} STATIC)
  if(ARG_SINGLETONS)
    set_source_files_properties(${ARG_SINGLETONS} PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
  endif()
  set(extra)
  if(ARG_DEPENDENCIES)
    list(APPEND extra DEPENDENCIES ${ARG_DEPENDENCIES})
  endif()
  if(ARG_SOURCES)
    list(APPEND extra SOURCES ${ARG_SOURCES})
  endif()
  if(ARG_RESOURCES)
    list(APPEND extra RESOURCES ${ARG_RESOURCES})
  endif()
  qt_add_qml_module(${target}
    URI ${ARG_URI}
    VERSION 1.0
    RESOURCE_PREFIX /qt-project.org/imports
    NO_PLUGIN
    IMPORT_PATH ${QT_QML_OUTPUT_DIRECTORY}
    QML_FILES ${ARG_SINGLETONS} ${ARG_QML_FILES}
    ${extra})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
  if(VO_UNITY_BUILD)
    # A source with options of its own is left out of the batches: the whole module, Qt's generated registration
    # and cache code included, is held to the project's warnings.
    target_compile_options(${target} PRIVATE ${VO_WARNING_FLAGS})
  else()
    # Our own sources are held to the project's warnings; the generated registration and cache code is Qt's.
    foreach(source IN LISTS ARG_SOURCES)
      if(source MATCHES "\\.cpp$")
        set_property(SOURCE ${source} APPEND PROPERTY COMPILE_OPTIONS ${VO_WARNING_FLAGS})
      endif()
    endforeach()
  endif()
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} Qt6::Qml Qt6::Quick)
  # The registration function qt_add_qml_module generated for the module, for vo_add_qml_module_registry.
  string(REPLACE "." "_" registration "qml_register_types_${ARG_URI}")
  set_property(GLOBAL APPEND PROPERTY VO_QML_REGISTRATIONS ${registration})
endfunction()

# Gives `target` the definition of vo::ensureQmlModules() (app/ui/studio/QmlModules.h), generated from the QML
# modules made so far by vo_add_qml_module: the modules are static libraries without a plugin, so the program refers
# to each one's registration to pull it into the link, and each registers itself when the program starts.
function(vo_add_qml_module_registry target)
  get_property(registrations GLOBAL PROPERTY VO_QML_REGISTRATIONS)
  set(declarations "")
  set(entries "")
  foreach(registration IN LISTS registrations)
    string(APPEND declarations "void ${registration}();\n")
    string(APPEND entries "        &${registration},\n")
  endforeach()
  set(output ${CMAKE_CURRENT_BINARY_DIR}/QmlModuleRegistry.cpp)
  file(CONFIGURE OUTPUT ${output} @ONLY CONTENT [[
// Generated by vo_add_qml_module_registry (cmake/VivadOzuv.cmake) from the project's QML modules.
#include "app/ui/studio/QmlModules.h"

@declarations@
namespace vo {

void ensureQmlModules() {
    // Taking the functions' addresses pulls each module's registration into the link; its static registration
    // object then registers the module with QML when the program starts, so nothing is called here.
    static void (*const modules[])() = {
@entries@    };
    volatile auto keep = modules;
    (void)keep;
}

} // namespace vo
]])
  target_sources(${target} PRIVATE ${output})
endfunction()
