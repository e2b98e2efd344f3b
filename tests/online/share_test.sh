#!/usr/bin/env bash
# `zandrolux --share` end to end: the real zandrolux-server on 127.0.0.1 over SQLite in a temporary
# folder, the desktop game's own network (libcurl), and a save folder of its own (XDG_DATA_HOME).
#   tests/online/share_test.sh BUILD_DIR
# Players' runs are made by the demo maker from other attempts than the demos' and labelled as a
# player's (a demo's own tape is refused as a demo), as the server's tests make them.
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
game=$build/zandrolux
server=$build/zandrolux-server
tool=$build/zandrolux_server_bench
# shellcheck source=../server/server_port.sh
source "$here/../server/server_port.sh"
export ZANDROLUX_DATA=$build/data
work=$(mktemp -d /tmp/zx-share-test.XXXXXX)
export XDG_DATA_HOME=$work/home
save=$XDG_DATA_HOME/zandrolux
unset ZANDROLUX_SERVER ZANDROLUX_HTTP_TRACE DISPLAY WAYLAND_DISPLAY
export no_proxy=127.0.0.1,localhost NO_PROXY=127.0.0.1,localhost
server_pid=""
game_pid=""
xvfb_pid=""
cleanup() {
  for p in "$server_pid" "$game_pid" "$xvfb_pid"; do [ -n "$p" ] && kill -9 "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

# ---- players' runs of K, R, E and Y, from attempts the demos were not made from ----
mkdir -p "$work/alt" "$work/runs"
printf 'K 3\nR 4\nE 0\nY 3\n' > "$work/plan"
"$build/zandrolux_demos" --out "$work/alt" --plan "$work/plan" --games KREY > "$work/demos.log" 2>&1
for l in K R E Y; do "$tool" relabel "$work/alt/$l.zxrun" "$work/runs/$l.zxrun" --by you; done
score_of() { sed -n 's/^score \([0-9]*\)$/\1/p' "$1" | head -1; }
k_score=$(score_of "$work/runs/K.zxrun")
r_score=$(score_of "$work/runs/R.zxrun")
e_score=$(score_of "$work/runs/E.zxrun")
y_score=$(score_of "$work/runs/Y.zxrun")
"$tool" relabel "$work/runs/K.zxrun" "$work/cut.zxrun" --cut $(( $(stat -c %s "$work/runs/K.zxrun") - 40 ))
"$tool" relabel "$work/runs/E.zxrun" "$work/raised.zxrun" --score $((e_score + 100))
"$tool" relabel "$build/data/demos/B.zxrun" "$work/demo-as-you.zxrun" --by you

# share RUN [args]: runs `zandrolux --share`, sets $out (stdout and stderr) and $code
share() {
  local run=$1
  shift
  set +e
  out=$("$game" --share "$run" "$@" 2>&1)
  code=$?
  set -e
}
outbox_runs() { find "$save/outbox" -name '*.zxrun' 2>/dev/null | wc -l; }
key() { cat "$save/player.key"; }

# ---- refused before the network: no server, a damaged file, a demo, a bad or missing name ----
share "$work/runs/K.zxrun" --name Ann
[ "$code" = 2 ] && grep -qi "server" <<< "$out" && pass "no server set: exit 2 ($out)" || fail "no server: $code $out"
export ZANDROLUX_SERVER=http://127.0.0.1:9
share "$work/cut.zxrun" --name Ann
[ "$code" = 1 ] && [ "$(wc -l <<< "$out")" = 1 ] && grep -q "cut off" <<< "$out" &&
  pass "a cut run: one line, exit 1 ($out)" || fail "cut run: $code $out"
share "$build/data/demos/K.zxrun" --name Ann
[ "$code" = 1 ] && grep -q "a demo is not a player's run" <<< "$out" && pass "a demo: $out" || fail "demo: $code $out"
for bad in "" "much too long a name" "$(printf 'Ann\tBo')" "   "; do
  share "$work/runs/K.zxrun" --name "$bad"
  [ "$code" = 1 ] && [ "$(wc -l <<< "$out")" = 1 ] && pass "the name \"$bad\" refused: $out" ||
    fail "bad name \"$bad\": $code $out"
done
share "$work/runs/K.zxrun"
[ "$code" = 1 ] && grep -q -- "--name" <<< "$out" && pass "a first share needs a name: $out" || fail "no name: $code $out"
[ "$(outbox_runs)" = 0 ] && pass "nothing refused went into the outbox" || fail "outbox: $(ls -R "$save")"

# ---- the server ----
"$server" --listen 127.0.0.1:0 --db "$work/scores.sqlite" --checkers 1 > "$work/server.log" 2>&1 &
server_pid=$!
port=$(server_port "$work/server.log") || { cat "$work/server.log"; echo "the server did not start"; exit 1; }
url=http://127.0.0.1:$port
export ZANDROLUX_SERVER=$url
stop_server() { kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; server_pid=""; }

# ---- a player's run shared and accepted with its rank; the board shows it ----
share "$work/runs/K.zxrun" --name Ann
[ "$code" = 0 ] && [ "$out" = "K-$k_score accepted: 1st in the world" ] && pass "shared: $out" || fail "share K: $code $out"
board=$(curl -s "$url/api/boards/K")
[ "$(jq -r '.rows[0].name + " " + (.rows[0].score | tostring)' <<< "$board")" = "Ann $k_score" ] &&
  pass "board K shows Ann's $k_score" || fail "board K: $board"
mine=$(curl -s -H "Authorization: Bearer $(key)" "$url/api/boards/K")
[ "$(jq -r .you.rank <<< "$mine")" = 1 ] && pass "with the player's key: rank 1" || fail "board K with key: $mine"
[ "$(stat -c %a "$save/player.key")" = 600 ] && grep -qE '^[0-9a-f]{64}$' "$save/player.key" &&
  pass "player.key: 64 hex digits, mode 600" || fail "player.key: $(stat -c %a "$save/player.key")"
grep -q '^share=on$' "$save/world.txt" && grep -q '^name=Ann$' "$save/world.txt" &&
  pass "world.txt: sharing on, name Ann" || fail "world.txt: $(cat "$save/world.txt")"
[ "$(outbox_runs)" = 0 ] && pass "the outbox is empty once the verdict is shown" || fail "outbox after accept: $(ls "$save/outbox")"

# ---- refusals: the line printed once, exit 1 ----
share "$work/demo-as-you.zxrun"
[ "$code" = 1 ] && [ "$(grep -c "a demo is not a player's run" <<< "$out")" = 1 ] &&
  pass "a relabelled demo refused by the server: $out" || fail "relabelled demo: $code $out"
share "$work/raised.zxrun"
[ "$code" = 1 ] && [ "$(grep -c "reproduced" <<< "$out")" = 1 ] && pass "a raised score refused by the check: $out" ||
  fail "raised score: $code $out"
[ "$(outbox_runs)" = 0 ] && pass "refusals shown leave the outbox" || fail "outbox after refusals: $(ls "$save/outbox")"

# ---- the server stopped: exit 2, the run waits ----
stop_server
share "$work/runs/R.zxrun"
[ "$code" = 2 ] && grep -q "outbox" <<< "$out" && pass "server away: exit 2 ($out)" || fail "server away: $code $out"
[ "$(outbox_runs)" = 1 ] && pass "the run waits in the outbox" || fail "outbox while away: $(ls -R "$save")"
grep -q "$(key)" <<< "$out" && fail "the key was printed"
start_again() {  # start_again LOG ARGS...: the server on the same port and database
  local log=$work/$1.log
  shift
  : > "$log"
  "$server" --listen "127.0.0.1:$port" --db "$work/scores.sqlite" "$@" > "$log" 2>&1 &
  server_pid=$!
  server_port "$log" > /dev/null || { cat "$log"; echo "the server did not start again"; exit 1; }
}
stored() { sqlite3 "$work/scores.sqlite" "SELECT COUNT(*) FROM runs${1:+ WHERE $1}"; }

# ---- the server killed between the uploads and their verdicts: the ids are kept ----
# Without checkers the runs stay queued; the share asks for their verdicts until the server dies.
start_again queued --checkers 0
"$game" --share "$work/runs/Y.zxrun" > "$work/y.out" 2>&1 &
share_pid=$!
for _ in $(seq 1 200); do [ "$(stored "state = 'queued'")" = 2 ] && break; sleep 0.05; done  # R, then Y
sleep 1.2
{ kill -9 "$server_pid" && wait "$server_pid"; } 2>/dev/null || true
server_pid=""
set +e
wait "$share_pid"
code=$?
set -e
out=$(cat "$work/y.out")
sent=$(grep -l '^state=sent$' "$save"/outbox/*.txt 2>/dev/null | wc -l)
[ "$code" = 2 ] && [ "$(stored "state = 'queued'")" = 2 ] && [ "$sent" = 2 ] &&
  pass "killed before the verdicts: exit 2, both runs wait for them ($out)" ||
  fail "killed before the verdicts: $code $out; $(stored "state = 'queued'") queued, $sent sent"
start_again checked --checkers 1

board_rows() { curl -s "$url/api/boards/$1" | jq '.rows | length'; }
# The game's start asks for the verdicts (under a virtual display, where there is one).
game_started=no
if command -v Xvfb > /dev/null && command -v xdotool > /dev/null; then
  Xvfb -displayfd 3 -screen 0 640x480x24 3> "$work/display" > "$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.05; done
  display=:$(head -1 "$work/display")
  DISPLAY=$display "$game" > "$work/game.log" 2>&1 &
  game_pid=$!
  # Both verdicts learnt: no entry still waits for one (the menu may have shown them already).
  waiting_verdicts() { grep -l '^state=sent$' "$save"/outbox/*.txt 2>/dev/null | wc -l; }
  for _ in $(seq 1 600); do  # a loaded machine may take a while to open the window
    [ "$(waiting_verdicts)" = 0 ] && break
    sleep 0.1
  done
  [ "$(waiting_verdicts)" = 0 ] && pass "the game's start learnt both verdicts" ||
    fail "the game's start: $(cat "$save"/outbox/*.txt "$work/game.log")"
  window=$(DISPLAY=$display xdotool search --name '^Zandrolux$' 2>/dev/null | head -1 || true)
  [ -n "$window" ] && DISPLAY=$display xdotool key --window "$window" F4 || true
  for _ in $(seq 1 50); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$game_pid" 2>/dev/null; then
    fail "the game did not quit on F4"
    kill -9 "$game_pid" 2>/dev/null || true
  fi
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
  game_started=yes
fi
# The next share tells the verdicts that waited (unless the game's menu showed them), then its
# own; a new name renames Ann.
share "$work/runs/E.zxrun" --name Bob
[ "$code" = 0 ] && grep -q "^E-$e_score accepted: 1st in the world$" <<< "$out" &&
  { [ "$game_started" = yes ] || { grep -q "^R-$r_score accepted: 1st in the world$" <<< "$out" &&
    grep -q "^Y-$y_score accepted: 1st in the world$" <<< "$out"; }; } && pass "after the restart: $out" ||
  fail "after the restart: $code $out"
# Stored: K, R, Y and E accepted, and the raised score refused.
[ "$(board_rows R)" = 1 ] && [ "$(board_rows Y)" = 1 ] && [ "$(stored)" = 5 ] &&
  [ "$(stored "state = 'accepted'")" = 4 ] && pass "the runs that waited arrived exactly once" ||
  fail "R rows $(board_rows R), Y rows $(board_rows Y); runs: $(sqlite3 "$work/scores.sqlite" "SELECT game, state FROM runs")"
[ "$(curl -s "$url/api/boards/K" | jq -r '.rows[0].name')" = Bob ] && pass "renamed to Bob" || fail "rename"
[ "$(outbox_runs)" = 0 ] && pass "the outbox is empty" || fail "outbox at the end: $(ls "$save/outbox")"
# Another player (another save folder, another key) cannot take Bob: the run waits for another name.
XDG_DATA_HOME=$work/home2 share "$work/runs/K.zxrun" --name bob
save2=$work/home2/zandrolux
[ "$code" = 1 ] && grep -q "belongs to another player" <<< "$out" && [ "$(find "$save2/outbox" -name '*.zxrun' | wc -l)" = 1 ] &&
  pass "a name of another player refused, the run waits: $out" || fail "stolen name: $code $out"
XDG_DATA_HOME=$work/home2 share "$work/runs/K.zxrun" --name Cy
[ "$code" = 1 ] && [ "$out" = "K-$k_score refused: this run is already on the board" ] &&
  pass "with another name it goes (and is refused as a copy of Ann's): $out" || fail "renamed copy: $code $out"
[ "$(curl -s "$url/api/boards/K" | jq -r '.rows[0].name')" = Bob ] || fail "board K changed: $(curl -s "$url/api/boards/K")"
# The same run again, with the exchanges traced: the key shows in none of it.
ZANDROLUX_HTTP_TRACE=1 share "$work/runs/E.zxrun"
verdicts=$(grep -v '^http ' <<< "$out")
[ "$code" = 1 ] && [ "$(wc -l <<< "$verdicts")" = 1 ] && grep -q "already on the board" <<< "$verdicts" &&
  pass "the same run again: $verdicts" || fail "the same run again: $code $out"
grep -q "Authorization: (hidden)" <<< "$out" && ! grep -q "$(key)" <<< "$out" &&
  pass "the trace hides the key" || fail "trace: $out"
stop_server

if [ "$failures" -ne 0 ]; then
  echo "share tests: $failures failed"
  exit 1
fi
echo "share tests: all passed"
