file(REMOVE_RECURSE
  "CMakeFiles/zandrolux_bench.dir/bench/bench_main.cpp.o"
  "CMakeFiles/zandrolux_bench.dir/bench/bench_main.cpp.o.d"
  "CMakeFiles/zandrolux_bench.dir/bench/game_bench.cpp.o"
  "CMakeFiles/zandrolux_bench.dir/bench/game_bench.cpp.o.d"
  "CMakeFiles/zandrolux_bench.dir/bench/loader_bench.cpp.o"
  "CMakeFiles/zandrolux_bench.dir/bench/loader_bench.cpp.o.d"
  "zandrolux_bench"
  "zandrolux_bench.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/zandrolux_bench.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
