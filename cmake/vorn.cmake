# Helpers shared by every folder's CMakeLists.

# vorn_test_options(<target>): how test code compiles. An optimised build checks the optimised
# libraries; its test code is compiled as for debugging, which takes half the time of full
# optimisation. Every test unit is position-independent alike (those over Qt must be), so that
# all of them can take the one precompiled header.
#
# Under the sanitizers the test code is checked by AddressSanitizer only: the undefined-behaviour
# checks, which take two fifths of a test unit's compile time over GoogleTest's macros, stay on
# the libraries and programs under test.
function(vorn_test_options target)
  target_compile_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-Og> -fPIC)
  if(VORN_SANITIZE)
    target_compile_options(${target} PRIVATE -fno-sanitize=undefined)
  endif()
  # Golden-file tests find their sources from here when a compiler cache names them relatively.
  target_compile_definitions(${target} PRIVATE VORN_BUILD_DIR="${CMAKE_BINARY_DIR}")
endfunction()

# The standard headers most of the project's sources include, compiled once for every library
# (vorn_use_library_pch); the test programs have their own (vorn_test_pch). Reading them again
# takes a third to a half of the compile time of a library's unit.
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/vorn_lib_pch.cpp CONTENT "")
add_library(vorn_lib_pch OBJECT ${CMAKE_BINARY_DIR}/vorn_lib_pch.cpp)
target_precompile_headers(vorn_lib_pch PRIVATE
  <algorithm> <array> <atomic> <cctype> <cstdarg> <cstddef> <cstdint> <cstdio> <cstdlib>
  <cstring> <filesystem> <fstream> <functional> <iterator> <map> <memory> <mutex> <optional>
  <ostream> <span> <sstream> <string> <string_view> <utility> <vector>)

# vorn_use_library_pch(<folder>): every library defined in <folder> or below it compiles over
# vorn_lib_pch. Programs are left out: their code is position-independent for an executable,
# which a header compiled for libraries does not serve.
function(vorn_use_library_pch folder)
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(own ${target} PRECOMPILE_HEADERS)
    get_target_property(reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
    if(type MATCHES "^(SHARED|STATIC|MODULE|OBJECT)_LIBRARY$" AND NOT target MATCHES "^vorn_.*_pch$"
       AND NOT own AND NOT reused)
      target_precompile_headers(${target} REUSE_FROM vorn_lib_pch)
    endif()
  endforeach()
  get_property(folders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS folders)
    vorn_use_library_pch(${sub})
  endforeach()
endfunction()

if(VORN_TESTS)
  enable_testing()
  find_package(GTest REQUIRED)
  include(GoogleTest)
  # GoogleTest and the standard headers the tests use, compiled once for every test program.
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/vorn_test_pch.cpp CONTENT "")
  add_library(vorn_test_pch OBJECT ${CMAKE_BINARY_DIR}/vorn_test_pch.cpp)
  vorn_test_options(vorn_test_pch)
  target_link_libraries(vorn_test_pch PRIVATE GTest::gtest GTest::gmock)
  target_precompile_headers(vorn_test_pch PRIVATE
    <gmock/gmock.h> <gtest/gtest.h>
    <algorithm> <cstdint> <cstdio> <cstring> <filesystem> <fstream> <functional> <map>
    <memory> <optional> <set> <sstream> <string> <string_view> <vector>)
endif()

# vorn_add_tests(<name> <sources...> LIBS <libraries...>)
# One GoogleTest executable per folder, its tests registered with CTest.
function(vorn_add_tests name)
  if(NOT VORN_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  vorn_test_options(${name})
  target_precompile_headers(${name} REUSE_FROM vorn_test_pch)
  # Qt keeps some allocations for the life of the process; the suppressions
  # name only Qt's and its font libraries, never ours.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    ENVIRONMENT_MODIFICATION "LSAN_OPTIONS=set:suppressions=${CMAKE_SOURCE_DIR}/cmake/lsan.supp")
endfunction()

# vorn_add_layouts(<set> <folder>)
# A set of window layouts: copied to <build>/layouts/<set> at every build, where the programs
# (in <build>/bin) find them as ../layouts/<set>, and installed to the same place.
function(vorn_add_layouts set folder)
  add_custom_target(layouts_${set} ALL
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${folder} ${CMAKE_BINARY_DIR}/layouts/${set}
    COMMENT "Window layouts ${set}")
  install(DIRECTORY ${folder}/ DESTINATION layouts/${set})
endfunction()
