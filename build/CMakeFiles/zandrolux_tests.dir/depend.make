# Empty dependencies file for zandrolux_tests.
# This may be replaced when dependencies are built.
