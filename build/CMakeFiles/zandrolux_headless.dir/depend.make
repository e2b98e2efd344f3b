# Empty dependencies file for zandrolux_headless.
# This may be replaced when dependencies are built.
