#!/usr/bin/env bash
# Measures the score server on 127.0.0.1 over SQLite: board reads and uploads answered a second at
# 1, 4 and 16 clients, and how much play its checkers get through a core-second.
#   bench/server/bench.sh [BUILD_DIR] [SECONDS_PER_STEP]
# Every step stops by itself; the server and its database are thrown away at the end.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
step=${2:-5}
root=$(cd "$(dirname "$0")/../.." && pwd)
server=$build/zandrolux-server
tool=$build/zandrolux_server_bench
# shellcheck source=../../tests/server/server_port.sh
source "$root/tests/server/server_port.sh"
export ZANDROLUX_DATA=$build/data
work=$(mktemp -d /tmp/zx-server-bench.XXXXXX)
pid=""
cleanup() { if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi; wait 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
loose=(--key-per-minute 1e9 --key-burst 1e9 --address-per-minute 1e9 --address-burst 1e9 --max-queue 1e9)

start() {  # start NAME ARGS...
  local name=$1
  shift
  "$server" --listen 127.0.0.1:0 --db "$work/$name.sqlite" "$@" > "$work/$name.log" 2>&1 &
  pid=$!
  if port=$(server_port "$work/$name.log"); then return; fi
  cat "$work/$name.log"
  exit 1
}
stop() { kill "$pid"; wait "$pid" 2>/dev/null || true; pid=""; }

echo "== requests (server: $(nproc) cores, 16 request threads, no checkers)"
start load --checkers 0 --threads 16 "${loose[@]}"
for what in boards uploads; do
  for clients in 1 4 16; do
    "$tool" load --url "http://127.0.0.1:$port" --what "$what" --clients "$clients" --seconds "$step" \
      --run "$build/data/demos/A.zxrun"
  done
done
stop

echo "== checking (players' runs made by the demo maker from five other attempts a game)"
mkdir -p "$work/runs"
seconds=0
for shift in 1 2 3 4 5; do
  grep -E '^[A-Z] [0-9]' "$root/tools/demos/plan.txt" | awk -v s=$shift '{ printf "%s %d\n", $1, ($2 + s) % 6 }' \
    > "$work/plan$shift"
  mkdir -p "$work/alt$shift"
  "$build/zandrolux_demos" --out "$work/alt$shift" --plan "$work/plan$shift" > "$work/alt$shift.log" 2>&1 || true
  for f in "$work/alt$shift"/*.zxrun; do
    l=$(basename "$f" .zxrun)
    s=$(sed -n "s/^$l demo: .* in \([0-9.]*\) s.*/\1/p" "$work/alt$shift.log" | head -1)
    [ -n "$s" ] || continue
    "$tool" relabel "$f" "$work/runs/$l$shift.zxrun" --by you
    seconds=$(awk -v a="$seconds" -v b="$s" 'BEGIN { print a + b }')
  done
done
count=$(ls "$work/runs" | wc -l)
for checkers in 1 2; do
  start "check$checkers" --checkers "$checkers" "${loose[@]}"
  t0=$(date +%s.%N)
  for f in "$work"/runs/*.zxrun; do
    curl -s -o /dev/null -X POST -H "Authorization: Bearer $(printf '%064x' $checkers)" -H "X-Zandrolux-Name: Bench" \
      -H 'Content-Type: application/octet-stream' --data-binary "@$f" "http://127.0.0.1:$port/api/runs"
  done
  until [ "$(sqlite3 "$work/check$checkers.sqlite" "SELECT COUNT(*) FROM runs WHERE state IN ('queued','checking')")" = 0 ]; do
    sleep 0.1
  done
  t1=$(date +%s.%N)
  accepted=$(sqlite3 "$work/check$checkers.sqlite" "SELECT COUNT(*) FROM runs WHERE state = 'accepted'")
  # CPU of the server, its finished check processes and those still alive, in clock ticks.
  read -r cu cs < <(awk '{ print $14 + $16, $15 + $17 }' "/proc/$pid/stat")
  for child in $(cat "/proc/$pid/task/"*/children 2>/dev/null); do
    read -r u s < <(awk '{ print $14, $15 }' "/proc/$child/stat")
    cu=$((cu + u))
    cs=$((cs + s))
  done
  hz=$(getconf CLK_TCK)
  awk -v n="$count" -v a="$accepted" -v play="$seconds" -v cpu="$(( cu + cs ))" -v hz="$hz" -v w0="$t0" -v w1="$t1" \
    -v c="$checkers" 'BEGIN {
      core = cpu / hz; wall = w1 - w0
      printf "checking, %d checkers: %d runs (%d accepted), %.0f s of play in %.1f s (%.1f core-s): %.0f hours of play a core-hour, %.1f runs a second\n",
        c, n, a, play, wall, core, (play / 3600) / (core / 3600), n / wall }'
  stop
done
