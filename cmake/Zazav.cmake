include(GoogleTest)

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
    file(WRITE ${sources} "// a layer without sources yet\n")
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
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ENVIRONMENT
      "QT_QPA_PLATFORM=offscreen;ZAZAV_BUILD_DIR=${CMAKE_BINARY_DIR};ZAZAV_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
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
