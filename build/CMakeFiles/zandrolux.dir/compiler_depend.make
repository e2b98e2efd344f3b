# Empty compiler generated dependencies file for zandrolux.
# This may be replaced when dependencies are built.
