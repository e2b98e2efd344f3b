# Empty dependencies file for zx_sfxgen.
# This may be replaced when dependencies are built.
