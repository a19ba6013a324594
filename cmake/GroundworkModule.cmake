# groundwork_module(NAME DIR): a static library of every .cpp under DIR. Its headers are
# included as "platform/core/GameObject.h", the path below src/, but only by the module itself
# and by the targets that link it: each module gets an include root of its own in the build
# folder that holds just its folder (a link to it), and a module sees another's headers only
# through target_link_libraries (PUBLIC when its own headers include them, PRIVATE when only
# its sources do). The layer check (scripts/check_layers.py) compares these declarations with
# the includes.
function(groundwork_module name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT sources)
    # An empty module still needs one translation unit to be a library.
    set(sources ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${sources})
  file(RELATIVE_PATH below_src ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/${dir})
  set(root ${CMAKE_BINARY_DIR}/module-include/${name})
  get_filename_component(parent ${root}/${below_src} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${dir} ${root}/${below_src} SYMBOLIC)
  target_include_directories(${name} PUBLIC ${root})
  target_link_libraries(${name} PUBLIC ${GROUNDWORK_EXTERNAL})
  set_property(GLOBAL APPEND PROPERTY GROUNDWORK_MODULES ${name})
  set_property(GLOBAL PROPERTY GROUNDWORK_MODULE_DIR_${name} ${below_src})
endfunction()

# groundwork_write_module_map(FILE): writes each module's folder and the modules it links, one
# line each: "module folder PUBLIC a b PRIVATE c d". Called once every module is declared.
function(groundwork_write_module_map file)
  get_property(modules GLOBAL PROPERTY GROUNDWORK_MODULES)
  set(text "")
  foreach(module IN LISTS modules)
    get_property(folder GLOBAL PROPERTY GROUNDWORK_MODULE_DIR_${module})
    get_target_property(all ${module} LINK_LIBRARIES)
    get_target_property(interface ${module} INTERFACE_LINK_LIBRARIES)
    set(public "")
    set(private "")
    foreach(dependency IN LISTS all)
      if(NOT dependency IN_LIST modules)
        continue()
      endif()
      if(dependency IN_LIST interface)
        list(APPEND public ${dependency})
      else()
        list(APPEND private ${dependency})
      endif()
    endforeach()
    list(JOIN public " " public)
    list(JOIN private " " private)
    string(APPEND text "${module} ${folder} PUBLIC ${public} PRIVATE ${private}\n")
  endforeach()
  file(WRITE ${file} "${text}")
endfunction()

# groundwork_link(TARGET MODULES...): links every object of the modules, so that every
# registered component type is present even when no code names it directly. The modules'
# archives come along too (their include roots and libraries, and the modules they link in
# turn); an archive adds nothing the objects already hold.
function(groundwork_link target)
  foreach(module IN LISTS ARGN)
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:${module}>)
  endforeach()
  target_link_libraries(${target} PRIVATE ${ARGN})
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
