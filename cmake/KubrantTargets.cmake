# Shared target helpers: every target of ours gets the same warnings-as-errors set.

function(kubrant_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror)
endfunction()

# kubrant_library(NAME SOURCES... [DEPS ...]): one static library per subsystem.
function(kubrant_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PUBLIC_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} PUBLIC ${ARG_PUBLIC_DEPS})
  kubrant_warnings(${name})
endfunction()

# kubrant_test(NAME SOURCES... DEPS ...): a GoogleTest executable registered with ctest.
function(kubrant_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE KUBRANT_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                             KUBRANT_BINARY_DIR="${PROJECT_BINARY_DIR}")
  kubrant_warnings(${name})
  # Every parameterised suite names its cases, so the names stand as they are; the values'
  # printout (a byte dump for most of our case tables) stays out of them.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                       WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endfunction()
