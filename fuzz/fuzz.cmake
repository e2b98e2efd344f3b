# Coverage-guided fuzz targets (libFuzzer; clang only), built with the rest of the tree's
# sanitizers, and their seed corpora made at build time from the demos and small recordings.
# scripts/fuzz builds and runs them.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "ZX_FUZZ needs clang (libFuzzer): configure with -DCMAKE_CXX_COMPILER=clang++")
endif()
set(ZX_FUZZ_TARGETS state_string replay_reader run_decoder game_start)
set(ZX_FUZZ_SEEDS ${CMAKE_BINARY_DIR}/fuzz/seeds)
foreach(name ${ZX_FUZZ_TARGETS})
  add_executable(zandrolux_fuzz_${name} fuzz/${name}_fuzz.cpp $<TARGET_OBJECTS:zandrolux_core>)
  target_link_libraries(zandrolux_fuzz_${name} PRIVATE zandrolux_headless)
  target_compile_options(zandrolux_fuzz_${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(zandrolux_fuzz_${name} PRIVATE -fsanitize=fuzzer)
endforeach()

add_executable(zandrolux_fuzz_seed_maker fuzz/make_seeds.cpp $<TARGET_OBJECTS:zandrolux_core>)
target_link_libraries(zandrolux_fuzz_seed_maker PRIVATE zandrolux_headless)
set(ZX_FUZZ_SEED_STAMP ${CMAKE_BINARY_DIR}/fuzz/seeds.stamp)
add_custom_command(OUTPUT ${ZX_FUZZ_SEED_STAMP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${ZX_FUZZ_SEEDS}
  COMMAND ${CMAKE_COMMAND} -E env ZANDROLUX_DATA=${ZX_DATA_DIR}
          $<TARGET_FILE:zandrolux_fuzz_seed_maker> ${ZX_FUZZ_SEEDS}
  COMMAND ${CMAKE_COMMAND} -E touch ${ZX_FUZZ_SEED_STAMP}
  DEPENDS zandrolux_fuzz_seed_maker ${ZX_DEMO_STAMP}
  COMMENT "Making the fuzz targets' seed corpora"
  VERBATIM)
add_custom_target(zandrolux_fuzz DEPENDS ${ZX_FUZZ_SEED_STAMP})
foreach(name ${ZX_FUZZ_TARGETS})
  add_dependencies(zandrolux_fuzz zandrolux_fuzz_${name})
endforeach()
