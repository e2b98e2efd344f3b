file(REMOVE_RECURSE
  "CMakeFiles/zandrolux_render_bench.dir/bench/render/render_bench.cpp.o"
  "CMakeFiles/zandrolux_render_bench.dir/bench/render/render_bench.cpp.o.d"
  "zandrolux_render_bench"
  "zandrolux_render_bench.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/zandrolux_render_bench.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
