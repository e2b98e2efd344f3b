# Empty dependencies file for zandrolux_core.
# This may be replaced when dependencies are built.
