# Empty dependencies file for zx_fontgen.
# This may be replaced when dependencies are built.
