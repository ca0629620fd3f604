# kaldo_library(NAME DIR [LINKS lib...]): one static library from the .cpp files
# of one source folder (not its sub-folders). A folder with no sources yet
# gives an interface library, so the folders above it can link it already.
function(kaldo_library name dir)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_LINKS})
  endif()
endfunction()

# kaldo_test_program(FOLDER LINKS lib...): tests/FOLDER/*.cpp as one GoogleTest
# program, its cases registered with CTest.
function(kaldo_test_program folder)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${folder}_tests ${sources})
  set_target_properties(${folder}_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${folder}_tests PRIVATE ${ARG_LINKS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${folder}_tests PRIVATE
    KALDO_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    KALDO_BUILD_DIR="${CMAKE_BINARY_DIR}"
    KALDO_OUTPUT_DIR="${KALDO_OUTPUT_DIR}")
  gtest_discover_tests(${folder}_tests
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    DISCOVERY_TIMEOUT 60)
endfunction()
