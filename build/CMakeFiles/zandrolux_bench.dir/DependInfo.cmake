
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/main/bench/bench_main.cpp" "CMakeFiles/zandrolux_bench.dir/bench/bench_main.cpp.o" "gcc" "CMakeFiles/zandrolux_bench.dir/bench/bench_main.cpp.o.d"
  "/work/main/bench/game_bench.cpp" "CMakeFiles/zandrolux_bench.dir/bench/game_bench.cpp.o" "gcc" "CMakeFiles/zandrolux_bench.dir/bench/game_bench.cpp.o.d"
  "/work/main/bench/loader_bench.cpp" "CMakeFiles/zandrolux_bench.dir/bench/loader_bench.cpp.o" "gcc" "CMakeFiles/zandrolux_bench.dir/bench/loader_bench.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/main/build/CMakeFiles/zandrolux_headless.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
