# groundwork_module(NAME DIR): a static library of every .cpp under DIR, with src/ as the
# include root so that headers are included as "platform/core/GameObject.h".
function(groundwork_module name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT sources)
    # An empty module still needs one translation unit to be a library.
    set(sources ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${GROUNDWORK_EXTERNAL})
endfunction()

# groundwork_link(TARGET MODULES...): links the modules whole, so that every registered
# component type is present even when no code names it directly.
function(groundwork_link target)
  string(REPLACE ";" "," modules "${ARGN}")
  target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${modules}>")
endfunction()

# groundwork_test(NAME DIR MODULES...): a GoogleTest executable of every .cpp under DIR and
# the shared test support (when it links the core), registered with CTest under the label "unit".
function(groundwork_test name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  # The shared test world needs the engine core.
  if("platform_core" IN_LIST ARGN)
    list(APPEND sources ${GROUNDWORK_TEST_SUPPORT})
  endif()
  add_executable(${name} ${sources})
  groundwork_link(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  # Tests that read fixture files find them here.
  target_compile_definitions(${name} PRIVATE GROUNDWORK_TESTS_DIR="${CMAKE_SOURCE_DIR}/tests")
  gtest_discover_tests(${name} PROPERTIES LABELS unit DISCOVERY_TIMEOUT 60)
endfunction()
