file(REMOVE_RECURSE
  "CMakeFiles/zandrolux.dir/src/main.cpp.o"
  "CMakeFiles/zandrolux.dir/src/main.cpp.o.d"
  "zandrolux"
  "zandrolux.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/zandrolux.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
