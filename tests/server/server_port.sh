# Sourced by the server's test and benchmark scripts.
# server_port LOG: waits (up to 10 s) for a server started with --listen 127.0.0.1:0 to write the
# address it serves at into LOG, and prints its port; fails when it never does.
server_port() {
  local found
  for _ in $(seq 1 200); do
    found=$(sed -n 's/.*serving http:\/\/127.0.0.1:\([0-9]*\)\/.*/\1/p' "$1" | head -1)
    if [ -n "$found" ]; then
      echo "$found"
      return 0
    fi
    sleep 0.05
  done
  return 1
}
