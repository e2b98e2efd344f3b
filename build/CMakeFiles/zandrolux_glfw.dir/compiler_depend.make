# Empty compiler generated dependencies file for zandrolux_glfw.
# This may be replaced when dependencies are built.
