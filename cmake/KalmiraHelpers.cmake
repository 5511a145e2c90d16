# kalmira_layer(NAME DIR [DEPS ...]): one static library per source folder, made of every
# .cpp in that folder (subfolders listed explicitly by the folder's own CMakeLists).
function(kalmira_layer name)
  cmake_parse_arguments(K "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT K_SOURCES)
    file(GLOB K_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(NOT K_SOURCES)
    # Nothing written yet: keep the name usable for the folders above.
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${K_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${K_SOURCES})
  target_link_libraries(${name} PUBLIC ${K_DEPS})
endfunction()

# kalmira_test_suite(NAME [LIBS ...]): one GoogleTest binary per test folder, made of
# every *_test.cpp there.
function(kalmira_test_suite name)
  cmake_parse_arguments(K "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT K_SOURCES)
    file(GLOB K_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  endif()
  if(NOT K_SOURCES)
    return()
  endif()
  add_executable(${name} ${K_SOURCES})
  target_link_libraries(${name} PRIVATE ${K_LIBS} kalmira_testsupport GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE KALMIRA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  # The test framework's headers are most of what a test file costs to compile: read once
  # per suite.
  target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
  if(CMAKE_CROSSCOMPILING)
    # Under Wine each process start costs: the whole binary is one test there.
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "KALMIRA_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "FREETYPE_PROPERTIES=;KALMIRA_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  endif()
endfunction()
