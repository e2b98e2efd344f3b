file(REMOVE_RECURSE
  "libzandrolux_glfw.a"
)
