file(REMOVE_RECURSE
  "CMakeFiles/zx_sheets.dir/tools/sheet_main.cpp.o"
  "CMakeFiles/zx_sheets.dir/tools/sheet_main.cpp.o.d"
  "zx_sheets"
  "zx_sheets.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/zx_sheets.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
