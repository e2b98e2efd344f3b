# Empty custom commands generated dependencies file for zandrolux_data.
# This may be replaced when dependencies are built.
