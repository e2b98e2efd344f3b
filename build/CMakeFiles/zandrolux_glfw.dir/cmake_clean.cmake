file(REMOVE_RECURSE
  "CMakeFiles/zandrolux_glfw.dir/src/platform/glfw/audio.cpp.o"
  "CMakeFiles/zandrolux_glfw.dir/src/platform/glfw/audio.cpp.o.d"
  "CMakeFiles/zandrolux_glfw.dir/src/platform/glfw/images.cpp.o"
  "CMakeFiles/zandrolux_glfw.dir/src/platform/glfw/images.cpp.o.d"
  "CMakeFiles/zandrolux_glfw.dir/src/platform/glfw/input.cpp.o"
  "CMakeFiles/zandrolux_glfw.dir/src/platform/glfw/input.cpp.o.d"
  "CMakeFiles/zandrolux_glfw.dir/src/platform/glfw/renderer.cpp.o"
  "CMakeFiles/zandrolux_glfw.dir/src/platform/glfw/renderer.cpp.o.d"
  "CMakeFiles/zandrolux_glfw.dir/src/platform/glfw/window.cpp.o"
  "CMakeFiles/zandrolux_glfw.dir/src/platform/glfw/window.cpp.o.d"
  "libzandrolux_glfw.a"
  "libzandrolux_glfw.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/zandrolux_glfw.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
