# Helpers shared by every folder's CMakeLists.

if(VORN_TESTS)
  enable_testing()
  find_package(GTest REQUIRED)
  include(GoogleTest)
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
  # An optimised build checks the optimised libraries; its test code is compiled as for
  # debugging, which takes half the time of full optimisation.
  target_compile_options(${name} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-Og>)
  # Golden-file tests find their sources from here when a compiler cache names them relatively.
  target_compile_definitions(${name} PRIVATE VORN_BUILD_DIR="${CMAKE_BINARY_DIR}")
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
