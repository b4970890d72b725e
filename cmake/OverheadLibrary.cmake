# overhead_library(NAME DEPENDS dep... [PRIVATE dep...]): a static library of every source below
# the folder. Sources are globbed so that adding a class means adding its two files, nothing else.
function(overhead_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;PRIVATE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    # A folder whose classes are all header-only so far.
    add_library(overhead_${name} INTERFACE)
    target_include_directories(overhead_${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(overhead_${name} INTERFACE ${ARG_DEPENDS})
    return()
  endif()
  add_library(overhead_${name} STATIC ${sources})
  target_include_directories(overhead_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(overhead_${name} PUBLIC ${ARG_DEPENDS} PRIVATE ${ARG_PRIVATE})
endfunction()

# overhead_test_suite(NAME DEPENDS lib...): one GoogleTest executable per tests/ folder.
function(overhead_test_suite name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(test_${name} ${sources})
  target_link_libraries(test_${name} PRIVATE ${ARG_DEPENDS} GTest::gtest_main GTest::gmock)
  gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "OVERHEAD_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
