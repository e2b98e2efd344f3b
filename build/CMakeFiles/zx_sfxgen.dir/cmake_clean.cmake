file(REMOVE_RECURSE
  "CMakeFiles/zx_sfxgen.dir/tools/sfxgen.cpp.o"
  "CMakeFiles/zx_sfxgen.dir/tools/sfxgen.cpp.o.d"
  "zx_sfxgen"
  "zx_sfxgen.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/zx_sfxgen.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
