file(REMOVE_RECURSE
  "libzandrolux_headless.a"
)
