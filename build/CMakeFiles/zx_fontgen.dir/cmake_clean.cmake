file(REMOVE_RECURSE
  "CMakeFiles/zx_fontgen.dir/tools/fontgen.cpp.o"
  "CMakeFiles/zx_fontgen.dir/tools/fontgen.cpp.o.d"
  "zx_fontgen"
  "zx_fontgen.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/zx_fontgen.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
