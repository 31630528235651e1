# hat_engine_module(NAME SOURCES... [DEPS targets...])
# One static library per engine facility, so a facility builds and tests on its own.
function(hat_engine_module name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(engine_${name} STATIC ${ARG_SOURCES})
  target_include_directories(engine_${name} PUBLIC ${HAT_ROOT})
  target_link_libraries(engine_${name} PUBLIC ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY HAT_ENGINE_MODULES engine_${name})
endfunction()

# hat_add_test(NAME SOURCES... [DEPS targets...])
# One test executable per source folder; cases are discovered by CTest.
function(hat_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE HAT_CONTENT_DIR="${HAT_ROOT}/content"
                                             HAT_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "ALSOFT_DRIVERS=null;SDL_AUDIODRIVER=dummy")
endfunction()

# hat_add_bench(NAME SOURCES... [DEPS targets...])
function(hat_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  target_compile_definitions(${name} PRIVATE HAT_CONTENT_DIR="${HAT_ROOT}/content")
endfunction()
