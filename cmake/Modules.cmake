# Each folder of engine/ and game/ is one static library named <half>_<folder>, built from
# every .cpp in it (subfolders included); a folder's CMakeLists.txt only names its links.
function(add_module half folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       "${CMAKE_SOURCE_DIR}/${half}/${folder}/*.cpp")
  set(target ${half}_${folder})
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC "${CMAKE_SOURCE_DIR}")
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE "${CMAKE_SOURCE_DIR}")
  endif()
  set(${half}_modules ${${half}_modules} ${target} PARENT_SCOPE)
endfunction()

# Links a module to its dependencies, whether it has sources yet or not.
function(module_links target)
  get_target_property(kind ${target} TYPE)
  if(kind STREQUAL "INTERFACE_LIBRARY")
    target_link_libraries(${target} INTERFACE ${ARGN})
  else()
    target_link_libraries(${target} PUBLIC ${ARGN})
  endif()
endfunction()

# One test binary per folder under tests/<area>/<folder>, registered test by test.
function(add_test_area area folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       "${CMAKE_SOURCE_DIR}/tests/${area}/${folder}/*.cpp")
  if(NOT sources)
    return()
  endif()
  set(target test_${area}_${folder})
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE test_support ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  # Named as the test binary names them: the pretty-printed value of a parameter would add
  # raw bytes that change from build to build.
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                       PROPERTIES ENVIRONMENT "RES_ROOT=${CMAKE_BINARY_DIR}/res")
endfunction()
