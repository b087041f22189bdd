# Shared build helpers for every module.

set(VO_WARNING_FLAGS -Wall -Wextra)
if(VO_WARNINGS_AS_ERRORS)
  list(APPEND VO_WARNING_FLAGS -Werror)
endif()

# vo_add_module(<target> [DEPS <targets...>])
# A static library from every .cpp/.h in the calling folder (recursively), included as "<folder>/<file>.h"
# from the repository root.
function(vo_add_module target)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  foreach(pattern IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${pattern}")
  endforeach()
  list(FILTER sources EXCLUDE REGEX "/fakes/")
  # A module may hold only headers for a while; keep it a real library.
  set(stub ${CMAKE_CURRENT_BINARY_DIR}/${target}_module.cpp)
  if(NOT EXISTS ${stub})
    file(WRITE ${stub} "// Keeps a header-only module a linkable library.\n")
  endif()
  add_library(${target} STATIC ${sources} ${stub})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
  target_compile_options(${target} PRIVATE ${VO_WARNING_FLAGS})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
endfunction()

# vo_add_test_suite(<name> DEPS <targets...> [SOURCES <files...>])
# One GoogleTest executable from every *.cpp in the calling folder (not recursing into display/), each test
# registered with ctest. Runs on the offscreen Qt platform: no display needed.
function(vo_add_test_suite name)
  cmake_parse_arguments(ARG "" "" "DEPS;SOURCES" ${ARGN})
  if(NOT ARG_SOURCES)
    file(GLOB ARG_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${VO_WARNING_FLAGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} VoTestSupport GTest::gmock)
  target_compile_definitions(${name} PRIVATE VO_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
                             VO_SOURCE_DIR="${PROJECT_SOURCE_DIR}" VO_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${name}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS unit
    DISCOVERY_TIMEOUT 60
    DISCOVERY_MODE PRE_TEST)
endfunction()

# vo_add_display_test(<name> DEPS <targets...> SOURCES <files...>)
# A GoogleTest executable that needs a real X11 desktop: ctest runs it inside tests/support/with-display.sh,
# which starts Xvfb (Mesa software OpenGL), openbox and picom for it and stops them afterwards.
function(vo_add_display_test name)
  cmake_parse_arguments(ARG "" "" "DEPS;SOURCES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${VO_WARNING_FLAGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} VoTestSupport GTest::gmock)
  target_compile_definitions(${name} PRIVATE VO_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
                             VO_SOURCE_DIR="${PROJECT_SOURCE_DIR}" VO_BINARY_DIR="${CMAKE_BINARY_DIR}"
                             VO_DISPLAY_TEST=1)
  add_test(NAME ${name}
           COMMAND ${PROJECT_SOURCE_DIR}/tests/support/with-display.sh $<TARGET_FILE:${name}>)
  set_tests_properties(${name} PROPERTIES LABELS display TIMEOUT 600)
endfunction()

# vo_add_display_tests(<prefix> DEPS <targets...>)
# Every display/*.cpp in the calling folder becomes its own display test, named <prefix>_<file stem>.
function(vo_add_display_tests prefix)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/display/*.cpp)
  foreach(file IN LISTS files)
    get_filename_component(stem ${file} NAME_WE)
    vo_add_display_test(${prefix}_${stem} DEPS ${ARG_DEPS} SOURCES ${file})
  endforeach()
endfunction()
