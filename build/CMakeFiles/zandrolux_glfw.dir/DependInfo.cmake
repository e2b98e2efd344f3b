
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/main/src/platform/glfw/audio.cpp" "CMakeFiles/zandrolux_glfw.dir/src/platform/glfw/audio.cpp.o" "gcc" "CMakeFiles/zandrolux_glfw.dir/src/platform/glfw/audio.cpp.o.d"
  "/work/main/src/platform/glfw/images.cpp" "CMakeFiles/zandrolux_glfw.dir/src/platform/glfw/images.cpp.o" "gcc" "CMakeFiles/zandrolux_glfw.dir/src/platform/glfw/images.cpp.o.d"
  "/work/main/src/platform/glfw/input.cpp" "CMakeFiles/zandrolux_glfw.dir/src/platform/glfw/input.cpp.o" "gcc" "CMakeFiles/zandrolux_glfw.dir/src/platform/glfw/input.cpp.o.d"
  "/work/main/src/platform/glfw/renderer.cpp" "CMakeFiles/zandrolux_glfw.dir/src/platform/glfw/renderer.cpp.o" "gcc" "CMakeFiles/zandrolux_glfw.dir/src/platform/glfw/renderer.cpp.o.d"
  "/work/main/src/platform/glfw/window.cpp" "CMakeFiles/zandrolux_glfw.dir/src/platform/glfw/window.cpp.o" "gcc" "CMakeFiles/zandrolux_glfw.dir/src/platform/glfw/window.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
