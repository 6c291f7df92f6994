include(GoogleTest)

# zazav_layer(<target>)
# One static library per source folder, made of every .cpp in it. It links every layer
# configured before it (the layers are added bottom-up), so a layer may use any layer below.
# Headers are included from src/: #include "platform/vb/variant.h".
function(zazav_layer name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT sources)
    set(sources ${CMAKE_BINARY_DIR}/zazav_empty.cpp)
    file(WRITE ${sources} "// a layer without sources yet\n")
  endif()
  add_library(${name} STATIC ${sources} ${headers})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/generated)
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  get_property(below GLOBAL PROPERTY ZAZAV_LAYER_TARGETS)
  target_link_libraries(${name} PUBLIC ${below} Qt6::Widgets SQLite::SQLite3 Iconv::Iconv
                                       Threads::Threads)
  set_property(GLOBAL APPEND PROPERTY ZAZAV_LAYER_TARGETS ${name})
endfunction()

# zazav_test(<name> SOURCES ... DEPS ...)
# A GoogleTest program; every test runs offscreen with its own ZAZAV_HOME (see tests/support).
function(zazav_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} zazav_test_support GTest::gmock GTest::gtest)
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ENVIRONMENT
      "QT_QPA_PLATFORM=offscreen;ZAZAV_BUILD_DIR=${CMAKE_BINARY_DIR};ZAZAV_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()

# zazav_layer_tests(<layer target>)
# Every *_test.cpp of the folder becomes its own test program linked with the layer.
function(zazav_layer_tests layer)
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  file(GLOB helpers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_fixture.cpp)
  foreach(t IN LISTS tests)
    get_filename_component(stem ${t} NAME_WE)
    zazav_test(${layer}_${stem} SOURCES ${t} ${helpers} DEPS ${layer})
  endforeach()
endfunction()

# zazav_bench(<name> SOURCES ... DEPS ...)
function(zazav_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
endfunction()
