# Empty dependencies file for zandrolux_render_bench.
# This may be replaced when dependencies are built.
