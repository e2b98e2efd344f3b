# Empty dependencies file for zx_sheets.
# This may be replaced when dependencies are built.
