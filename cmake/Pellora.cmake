# Shared build helpers.

# Warnings for our own targets.
function(pellora_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  # GCC 12 reports false overlaps inside std::string at -O3 (its bug 105651).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()

# pellora_library(name SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# One library per folder; its folder's parent under src/ is the include root.
function(pellora_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
  pellora_warnings(${name})
endfunction()

# pellora_test_timeout(out seconds)
# A test that hangs fails under its own name once its limit has passed, rather than run into the CI
# job's limit. `seconds` is several times the slowest run seen on a loaded machine; the sanitizer
# builds run several times slower and stretch it.
function(pellora_test_timeout out seconds)
  if(PELLORA_TSAN)
    math(EXPR seconds "${seconds} * 10")
  elseif(PELLORA_SANITIZE)
    math(EXPR seconds "${seconds} * 4")
  endif()
  set(${out} ${seconds} PARENT_SCOPE)
endfunction()

# pellora_test(name SOURCES ... LIBS ... [LABELS ...] [TIMEOUT seconds])
# A GoogleTest executable; its tests are listed when ctest runs, with the test environment and a
# limit for each test (120 seconds unless given).
function(pellora_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
  if(NOT ARG_SOURCES MATCHES "main\\.cpp")
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  target_compile_definitions(${name} PRIVATE
    PELLORA_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    PELLORA_TEST_FIXTURES="${CMAKE_SOURCE_DIR}/tests/fixtures")
  pellora_warnings(${name})
  if(NOT ARG_LABELS)
    set(ARG_LABELS unit)
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  pellora_test_timeout(timeout ${ARG_TIMEOUT})
  # Listing a test program's tests starts it: under the sanitizers on a loaded machine that can take
  # longer than the 5 seconds CMake allows by default.
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    PROPERTIES
      LABELS "${ARG_LABELS}"
      TIMEOUT ${timeout}
      # Tests never touch the developer's own settings; a test that stores settings points
      # PELLORA_DEFAULTS at a temporary folder of its own.
      ENVIRONMENT "PELLORA_RESOURCES=${PELLORA_RESOURCE_DIR};QT_QPA_PLATFORM=offscreen;PELLORA_DEFAULTS=${CMAKE_BINARY_DIR}/test-settings/defaults.json")
endfunction()

# The program's resources beside the executable: our own files and the pinned ExifTool.
function(pellora_link_resources)
  file(MAKE_DIRECTORY ${PELLORA_RESOURCE_DIR})
  file(GLOB entries CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/resources ${CMAKE_SOURCE_DIR}/resources/*)
  foreach(entry ${entries})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/resources/${entry} ${PELLORA_RESOURCE_DIR}/${entry} SYMBOLIC)
  endforeach()
  set(exiftool ${CMAKE_SOURCE_DIR}/tools/exiftool/node_modules/exiftool-vendored.pl/bin)
  if(EXISTS ${exiftool}/lib/Image/ExifTool.pm)
    file(CREATE_LINK ${exiftool} ${PELLORA_RESOURCE_DIR}/exiftool SYMBOLIC)
  else()
    message(WARNING "ExifTool is missing: run tools/setup.sh")
  endif()
endfunction()
