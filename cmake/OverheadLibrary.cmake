# overhead_include_root(ROOT FOLDER): the include directory that makes `#include "FOLDER/..."`
# resolve and nothing else. It holds one link to the source folder, so a target sees the headers of
# exactly the folders whose roots it is given; the whole tree is never an include directory.
function(overhead_include_root out folder)
  string(REPLACE "/" "_" root_name ${folder})
  set(root ${PROJECT_BINARY_DIR}/include/${root_name})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  set(${out} ${root} PARENT_SCOPE)
endfunction()

if(EMSCRIPTEN)
  set(OVERHEAD_OTHER_TARGET_SOURCES "Desktop\\.cpp$")
else()
  set(OVERHEAD_OTHER_TARGET_SOURCES "Browser\\.cpp$")
endif()

# overhead_library(NAME DEPENDS dep... [PRIVATE dep...]): a static library of every source below
# the folder. Sources are globbed so that adding a class means adding its two files, nothing else.
# Its own folder is its include root and the other folders' headers come only through DEPENDS,
# so an include of a folder it does not build on fails to compile.
function(overhead_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;PRIVATE" ${ARGN})
  overhead_include_root(root ${name})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  # A source whose name ends in Desktop or Browser holds one target's side of an interface.
  list(FILTER sources EXCLUDE REGEX "${OVERHEAD_OTHER_TARGET_SOURCES}")
  if(NOT sources)
    # A folder whose classes are all header-only so far.
    add_library(overhead_${name} INTERFACE)
    target_include_directories(overhead_${name} INTERFACE ${root})
    target_link_libraries(overhead_${name} INTERFACE ${ARG_DEPENDS})
    return()
  endif()
  add_library(overhead_${name} STATIC ${sources})
  target_include_directories(overhead_${name} PUBLIC ${root})
  target_link_libraries(overhead_${name} PUBLIC ${ARG_DEPENDS} PRIVATE ${ARG_PRIVATE})
endfunction()

# overhead_test_suite(NAME DEPENDS lib...): one GoogleTest executable per tests/ folder. A suite
# sees its own folder as `tests/NAME/...`, the shared helpers as `tests/support/...` and the
# libraries it links, nothing else.
function(overhead_test_suite name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(EMSCRIPTEN AND OVERHEAD_NATIVE_ONLY_TESTS)
    # Under node there is no window, no display server and no socket to a peer.
    list(FILTER sources EXCLUDE REGEX "${OVERHEAD_NATIVE_ONLY_TESTS}")
  endif()
  if(NOT sources)
    return()
  endif()
  overhead_include_root(root tests/${name})
  add_executable(test_${name} ${sources})
  target_include_directories(test_${name} PRIVATE ${root})
  target_link_libraries(test_${name} PRIVATE ${ARG_DEPENDS} overhead_test_support GTest::gtest_main)
  if(EMSCRIPTEN)
    overhead_node_program(test_${name})
  endif()
  set(filter "")
  if(EMSCRIPTEN AND OVERHEAD_NATIVE_ONLY_CASES)
    set(filter TEST_FILTER "-${OVERHEAD_NATIVE_ONLY_CASES}")
  endif()
  gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 60 ${filter})
endfunction()
