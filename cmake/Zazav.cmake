include(GoogleTest)

# zazav_write_file(<path> <text>)
# A file made at configure time, written only when its text changes: a rewrite would date it anew
# and the build would remake whatever depends on it at every configure.
function(zazav_write_file path text)
  if(EXISTS "${path}")
    file(READ "${path}" old)
    if(old STREQUAL text)
      return()
    endif()
  endif()
  file(WRITE "${path}" "${text}")
endfunction()

# What every test runs with: offscreen, and the build and source folders. Under the sanitizers,
# LeakSanitizer also reads tests/lsan.supp, the leaks of libraries not ours, and keeps its list of
# the suppressions used off standard error, which the tests of the batch tool read (a test program
# run by hand needs the same LSAN_OPTIONS).
set(ZAZAV_TEST_ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen;ZAZAV_BUILD_DIR=${CMAKE_BINARY_DIR};ZAZAV_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
if(ZAZAV_SANITIZE)
  list(APPEND ZAZAV_TEST_ENVIRONMENT "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0")
endif()

# zazav_discover_tests(<target>)
# The GoogleTest cases of a test program, each a test of its own, run with the environment above.
# gtest_discover_tests hands its properties on as one flat list, so that only the first entry of
# an environment would stay the environment: a script run after the discovered tests are added
# sets it whole.
function(zazav_discover_tests target)
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}_environment.cmake)
  string(CONCAT text
         "if(${target}_TESTS)\n"
         "  set_tests_properties(\${${target}_TESTS} PROPERTIES ENVIRONMENT [==[${ZAZAV_TEST_ENVIRONMENT}]==])\n"
         "endif()\n")
  zazav_write_file(${script} "${text}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()

# zazav_layer(<target> [PUBLIC deps...] [PRIVATE deps...])
# One static library per source folder, made of every .cpp in it. Headers are included from
# src/: #include "platform/vb/variant.h". A layer names the layers and libraries it uses: PUBLIC
# those its headers expose (their headers must reach whoever includes ours), PRIVATE the rest.
# Which layer may include which is checked by the test suite (tests/layers).
function(zazav_layer name)
  cmake_parse_arguments(ARG "" "" "PUBLIC;PRIVATE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT sources)
    set(sources ${CMAKE_BINARY_DIR}/zazav_empty.cpp)
    zazav_write_file(${sources} "// a layer without sources yet\n")
  endif()
  add_library(${name} STATIC ${sources} ${headers})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/generated)
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
endfunction()

# zazav_test(<name> SOURCES ... DEPS ...)
# A GoogleTest program; every test runs offscreen with its own ZAZAV_HOME (see tests/support).
function(zazav_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  # Tests may reach below the layer they test (a database file, a widget), so they get the
  # third-party libraries whole.
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} zazav_test_support GTest::gmock GTest::gtest
                                        Qt6::Widgets SQLite::SQLite3)
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  zazav_discover_tests(${name})
endfunction()

# zazav_layer_tests(<layer target> [DEPS other layers the tests use])
# Every *_test.cpp of the folder becomes its own test program linked with the layer.
function(zazav_layer_tests layer)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  file(GLOB helpers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_fixture.cpp)
  foreach(t IN LISTS tests)
    get_filename_component(stem ${t} NAME_WE)
    zazav_test(${layer}_${stem} SOURCES ${t} ${helpers} DEPS ${layer} ${ARG_DEPS})
  endforeach()
endfunction()

# zazav_bench(<name> SOURCES ... DEPS ...)
function(zazav_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/bench)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
endfunction()

# zazav_fuzz_target(<name> SOURCES ... DEPS ... [INPUTS files built elsewhere ...]
#                   [INPUTS_TARGET the target that builds them] [INCLUDES folders ...]
#                   [MAX_LEN bytes])
# A fuzz target: its sources define LLVMFuzzerTestOneInput, which checks the invariants of its
# reader or engine and aborts when one fails. It always builds as <name>_replay, a test that feeds
# it every file of corpus/<name>/ (the seeds and the reproducers of faults found). With ZAZAV_FUZZ
# (clang) it also builds as fuzz_<name>, a libFuzzer program:
#   fuzz_<name> corpus/<name> -max_total_time=60
# The INPUTS are replayed too; for libFuzzer the build copies them into seeds/<name> of this
# folder's build, to be named after the corpus (they are built, never checked in). MAX_LEN is the
# libFuzzer program's -max_len when its command line gives none; the replay reads inputs whole.
function(zazav_fuzz_target name)
  cmake_parse_arguments(ARG "" "INPUTS_TARGET;MAX_LEN" "SOURCES;DEPS;INPUTS;INCLUDES" ${ARGN})
  add_executable(${name}_replay ${ARG_SOURCES} ${CMAKE_SOURCE_DIR}/tests/fuzz/replay_main.cpp)
  target_link_libraries(${name}_replay PRIVATE ${ARG_DEPS})
  target_include_directories(${name}_replay PRIVATE ${CMAKE_SOURCE_DIR}/tests/fuzz ${ARG_INCLUDES})
  add_test(NAME fuzz.${name}.replay COMMAND ${name}_replay ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name}
                                                     ${ARG_INPUTS})
  set_tests_properties(fuzz.${name}.replay PROPERTIES ENVIRONMENT "${ZAZAV_TEST_ENVIRONMENT}")
  if(ARG_INPUTS_TARGET)
    add_dependencies(${name}_replay ${ARG_INPUTS_TARGET})
  endif()
  if(ZAZAV_FUZZ)
    add_executable(fuzz_${name} ${ARG_SOURCES})
    target_link_libraries(fuzz_${name} PRIVATE ${ARG_DEPS})
    target_include_directories(fuzz_${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/fuzz ${ARG_INCLUDES})
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    if(ARG_MAX_LEN)
      target_sources(fuzz_${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/fuzz/default_max_len.cpp)
      target_compile_definitions(fuzz_${name} PRIVATE ZAZAV_FUZZ_MAX_LEN=${ARG_MAX_LEN})
    endif()
    if(ARG_INPUTS)
      set(seeds ${CMAKE_CURRENT_BINARY_DIR}/seeds/${name})
      add_custom_target(${name}_seeds
                        COMMAND ${CMAKE_COMMAND} -E make_directory ${seeds}
                        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${ARG_INPUTS} ${seeds}
                        VERBATIM)
      if(ARG_INPUTS_TARGET)
        add_dependencies(${name}_seeds ${ARG_INPUTS_TARGET})
      endif()
      add_dependencies(fuzz_${name} ${name}_seeds)
    endif()
  endif()
endfunction()
