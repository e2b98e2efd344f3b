# Empty compiler generated dependencies file for zandrolux_bench.
# This may be replaced when dependencies are built.
