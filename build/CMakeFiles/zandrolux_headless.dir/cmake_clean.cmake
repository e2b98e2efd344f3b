file(REMOVE_RECURSE
  "CMakeFiles/zandrolux_headless.dir/src/platform/headless/headless.cpp.o"
  "CMakeFiles/zandrolux_headless.dir/src/platform/headless/headless.cpp.o.d"
  "CMakeFiles/zandrolux_headless.dir/src/platform/headless/stb_impl.cpp.o"
  "CMakeFiles/zandrolux_headless.dir/src/platform/headless/stb_impl.cpp.o.d"
  "libzandrolux_headless.a"
  "libzandrolux_headless.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/zandrolux_headless.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
