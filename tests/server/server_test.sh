#!/usr/bin/env bash
# The score server end to end: the real zandrolux-server on 127.0.0.1 (a free port) over SQLite or a
# throwaway PostgreSQL cluster, fed players' runs and hostile uploads with curl.
#   tests/server/server_test.sh BUILD_DIR sqlite|postgres
# Players' runs are made by the demo maker from other attempts than the demos' (a demo's own tape
# is refused as a demo), labelled as a player's.
set -euo pipefail
build=$(cd "$1" && pwd)
kind=${2:-sqlite}
here=$(cd "$(dirname "$0")" && pwd)
server=$build/zandrolux-server
tool=$build/zandrolux_server_bench
# shellcheck source=server_port.sh
source "$here/server_port.sh"
export ZANDROLUX_DATA=$build/data
work=$(mktemp -d /tmp/zx-server-test.XXXXXX)
chmod 755 "$work"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  if [ "$kind" = postgres ]; then bash "$here/pg_cluster.sh" stop "$work/pg" || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

# ---- the database ----
if [ "$kind" = postgres ]; then
  db=$(bash "$here/pg_cluster.sh" start "$work/pg")
  sql() { bash "$here/pg_cluster.sh" psql "$work/pg" "$1"; }
  fresh_db() { sql "DROP SCHEMA public CASCADE; CREATE SCHEMA public;" >/dev/null; }
else
  db=$work/scores.sqlite
  sql() { sqlite3 "$db" "$1"; }
  fresh_db() { rm -f "$db" "$db-wal" "$db-shm"; }
fi

# ---- players' runs: attempts the demos were not made from ----
mkdir -p "$work/alt1" "$work/alt2" "$work/runs"
plan_shift() {  # every game's planned attempt moved on by $1 (of six)
  grep -E '^[A-Z] [0-9]' "$build/../tools/demos/plan.txt" 2>/dev/null ||
    grep -E '^[A-Z] [0-9]' "$here/../../tools/demos/plan.txt"
}
plan_shift | awk '{ printf "%s %d\n", $1, ($2 + 2) % 6 }' > "$work/plan2"
"$build/zandrolux_demos" --out "$work/alt2" --plan "$work/plan2" --games ABCD > "$work/alt2.log" 2>&1 || true
# One run of every game: the next attempt, or a later one for a game whose next attempt makes no run.
for shift in 1 3 4 5; do
  missing=""
  for l in A B C D E F G H I J K L M N O P Q R S T U V W X Y Z; do
    [ -f "$work/alt1/$l.zxrun" ] || missing+=$l
  done
  [ -n "$missing" ] || break
  plan_shift | awk -v s=$shift '{ printf "%s %d\n", $1, ($2 + s) % 6 }' > "$work/plan1"
  "$build/zandrolux_demos" --out "$work/alt1" --plan "$work/plan1" --games "$missing" >> "$work/alt1.log" 2>&1 || true
done
for f in "$work"/alt1/*.zxrun; do
  "$tool" relabel "$f" "$work/runs/$(basename "$f" .zxrun)1.zxrun" --by you
done
for f in "$work"/alt2/*.zxrun; do
  "$tool" relabel "$f" "$work/runs/$(basename "$f" .zxrun)2.zxrun" --by you
done
if [ -f "$work/runs/D2.zxrun" ]; then mv "$work/runs/D2.zxrun" "$work/spare-D.zxrun"; else cp "$work/runs/D1.zxrun" "$work/spare-D.zxrun"; fi
made=$(ls "$work/runs" | wc -l)
echo "players' runs made: $made"

# ---- the server ----
port=""
start_server() {  # start_server LOGNAME ARGS...: sets $url, appends to pids
  local log=$work/$1.log
  shift
  "$server" --listen 127.0.0.1:0 --db "$db" "$@" > "$log" 2>&1 &
  pids+=($!)
  server_pid=$!
  if ! port=$(server_port "$log"); then cat "$log"; echo "the server did not start"; exit 1; fi
  url=http://127.0.0.1:$port
}
stop_server() { kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; }

key() { printf '%064x' "$1"; }
# upload FILE KEYNUMBER [NAME] [extra curl args]: prints "STATUS BODY"
upload() {
  local file=$1 k=$2 name=${3:-}
  shift 3 || shift $#
  local args=(-s -o "$work/out" -w '%{http_code}' -X POST -H "Content-Type: ${ctype:-application/octet-stream}"
    --data-binary "@$file")
  [ "$k" != - ] && args+=(-H "Authorization: Bearer $(key "$k")")
  [ -n "$name" ] && args+=(-H "X-Zandrolux-Name: $name")
  local code
  code=$(curl "${args[@]}" "$@" "$url/api/runs")
  echo "$code $(cat "$work/out")"
}
wait_final() {  # wait_final ID: prints the run's final JSON
  local j
  for _ in $(seq 1 1200); do
    j=$(curl -s "$url/api/runs/$1")
    case $(jq -r .state <<< "$j") in accepted|refused) echo "$j"; return;; esac
    sleep 0.1
  done
  echo "$j"
}
runs_stored() { sql "SELECT COUNT(*) FROM runs" | tr -d ' '; }

fresh_db
start_server main --checkers 2 --key-per-minute 6000 --key-burst 1000 --address-per-minute 60000 --address-burst 5000

# ---- every game: players' runs accepted, with the right ranks ----
declare -A ids score_of
for f in "$work"/runs/*.zxrun; do
  b=$(basename "$f" .zxrun)  # e.g. A1
  n=${b:1}
  r=$(upload "$f" "$n" "Player$n")
  if [ "${r%% *}" != 202 ]; then fail "upload of $b: $r"; continue; fi
  ids[$b]=$(jq -r .id <<< "${r#* }")
  score_of[$b]=$(sed -n 's/^score \([0-9]*\)$/\1/p' "$f" | head -1)
done
accepted=0
for b in "${!ids[@]}"; do
  j=$(wait_final "${ids[$b]}")
  if [ "$(jq -r .state <<< "$j")" = accepted ]; then accepted=$((accepted + 1)); else fail "run $b: $j"; fi
done
[ "$accepted" = "$made" ] && pass "all $made players' runs accepted" || fail "$accepted of $made accepted"
[ "$made" -ge 26 ] || fail "only $made players' runs could be made"
letters=$(ls "$work/runs" | cut -c1 | sort -u | tr -d '\n')
[ "$letters" = ABCDEFGHIJKLMNOPQRSTUVWXYZ ] && pass "a run of every game" || fail "games with runs: $letters"
# Ranks: games with two players' runs rank the higher score first.
for g in A B C; do
  [ -n "${ids[${g}1]:-}" ] && [ -n "${ids[${g}2]:-}" ] || continue
  s1=${score_of[${g}1]} s2=${score_of[${g}2]}
  r1=$(jq -r .rank <<< "$(wait_final "${ids[${g}1]}")")
  r2=$(jq -r .rank <<< "$(wait_final "${ids[${g}2]}")")
  if [ "$s1" -gt "$s2" ]; then want1=1 want2=2; elif [ "$s1" -lt "$s2" ]; then want1=2 want2=1; else want1=1 want2=2; fi
  [ "$r1:$r2" = "$want1:$want2" ] && pass "game $g ranks $s1 and $s2" || fail "game $g: ranks $r1 $r2 for $s1 $s2"
  board=$(curl -s "$url/api/boards/$g")
  top=$(jq -r '.rows[0].score' <<< "$board")
  want=$((s1 > s2 ? s1 : s2))
  [ "$top" = "$want" ] && [ "$(jq '.rows | length' <<< "$board")" = 2 ] && pass "board $g" || fail "board $g: $board"
  mine=$(curl -s -H "Authorization: Bearer $(key 2)" "$url/api/boards/$g")
  [ "$(jq -r .you.rank <<< "$mine")" = "$r2" ] && pass "board $g with a key: the player's own rank" ||
    fail "board $g with key: $mine"
done
lead=$(curl -s "$url/api/boards" | jq -r '[.games[] | select(.leader != null)] | length')
[ "$lead" = 26 ] && pass "/api/boards: a leader for every game" || fail "/api/boards: $lead leaders"
# The file anyone can watch is the file uploaded; boards answer 304 to their ETag.
curl -s -o "$work/got.zxrun" "$url/api/runs/${ids[A1]}/file"
cmp -s "$work/got.zxrun" "$work/runs/A1.zxrun" && pass "a run's file comes back as sent" || fail "run file differs"
etag=$(curl -s -D - -o /dev/null "$url/api/boards/A" | tr -d '\r' | sed -n 's/^[Ee][Tt]ag: //p')
code=$(curl -s -o /dev/null -w '%{http_code}' -H "If-None-Match: $etag" "$url/api/boards/A")
[ -n "$etag" ] && [ "$code" = 304 ] && pass "board ETag gives 304" || fail "ETag $etag gave $code"

# ---- refusals: each with its status and line, nothing stored ----
before=$(runs_stored)
a1=$work/runs/A1.zxrun
"$tool" relabel "$a1" "$work/cut.zxrun" --cut $(( $(stat -c %s "$a1") - 40 ))
"$tool" relabel "$a1" "$work/future.zxrun" --date "2099-01-01 12:00:00"
"$tool" relabel "$build/data/demos/B.zxrun" "$work/demo-as-you.zxrun" --by you
head -c 3000 "$server" > "$work/foreign.bin"
head -c $((9 * 1024 * 1024)) /dev/zero > "$work/big.bin"
check_refusal() {  # check_refusal WHAT STATUS TEXT RESULT
  local what=$1 status=$2 text=$3 r=$4
  if [ "${r%% *}" = "$status" ] && grep -q -- "$text" <<< "$r"; then pass "$what: $r"; else fail "$what: wanted $status \"$text\", got: $r"; fi
}
check_refusal "cut tape" 400 "cut off" "$(upload "$work/cut.zxrun" 1 "")"
check_refusal "foreign file" 400 "not a zandrolux run" "$(upload "$work/foreign.bin" 1 "")"
check_refusal "future date" 400 "dated in the future" "$(upload "$work/future.zxrun" 1 "")"
check_refusal "a shipped demo" 409 "a demo is not a player's run" "$(upload "$build/data/demos/B.zxrun" 1 "")"
check_refusal "a demo relabelled" 409 "a demo is not a player's run" "$(upload "$work/demo-as-you.zxrun" 1 "")"
check_refusal "a copy of a run on the board" 409 "already on the board" "$(upload "$a1" 77 "Copycat")"
again=$(upload "$a1" 1 "")
[ "$again" = "202 $(jq -c -n --arg id "${ids[A1]}" '{id: $id}')" ] && pass "the same run again from its player: its first id" ||
  fail "the same run again from its player: $again (first id ${ids[A1]})"
"$tool" relabel "$work/runs/B1.zxrun" "$work/b-other.zxrun" --pad 8
check_refusal "stolen name" 409 "belongs to another player" "$(upload "$work/b-other.zxrun" 78 "PLAYER1")"
check_refusal "a first upload without a name" 400 "needs a name" "$(upload "$work/b-other.zxrun" 79 "")"
check_refusal "a name the game cannot show" 400 "a name is" "$(upload "$work/b-other.zxrun" 79 "much too long a name")"
check_refusal "no key" 401 "player's key" "$(upload "$work/b-other.zxrun" - "")"
check_refusal "a key too short" 401 "player's key" "$(upload "$work/b-other.zxrun" - "" -H "Authorization: Bearer 1234")"
check_refusal "oversized body" 413 "larger than" "$(upload "$work/big.bin" 1 "")"
check_refusal "not a run's type" 415 "octet-stream" "$(ctype=application/json upload "$a1" 1 "")"
after=$(runs_stored)
[ "$before" = "$after" ] && pass "refusals stored nothing" || fail "runs stored went from $before to $after"
# A raised score is queued, then refused by the check in the checker's words; the board keeps its row.
"$tool" relabel "$work/spare-D.zxrun" "$work/raised.zxrun" --score $(( $(sed -n 's/^score \([0-9]*\)$/\1/p' "$work/spare-D.zxrun" | head -1) + 100 ))
top_before=$(curl -s "$url/api/boards/D" | jq -c .rows)
r=$(upload "$work/raised.zxrun" 1 "")
if [ "${r%% *}" = 202 ]; then
  j=$(wait_final "$(jq -r .id <<< "${r#* }")")
  [ "$(jq -r .state <<< "$j")" = refused ] && grep -q "reproduced" <<< "$j" && pass "raised score refused: $j" ||
    fail "raised score: $j"
else
  fail "raised score upload: $r"
fi
sleep 1.2  # the board answer is reused for a second
[ "$(curl -s "$url/api/boards/D" | jq -c .rows)" = "$top_before" ] && pass "board D unchanged" || fail "board D changed"
stop_server

# ---- limits: rate per key and per address (429 + Retry-After), a full queue (503 + Retry-After) ----
start_server limits --checkers 0 --key-per-minute 1 --key-burst 3 --address-per-minute 1 --address-burst 6 --max-queue 3
pads=()
for i in 1 2 3 4 5 6 7 8; do "$tool" relabel "$work/runs/E1.zxrun" "$work/pad$i.zxrun" --pad 4; done
codes=""
for i in 1 2 3 4; do codes+="$(upload "$work/pad$i.zxrun" 500 "Flood" | cut -d' ' -f1) "; done
[ "$codes" = "202 202 202 429 " ] && pass "key flood: $codes" || fail "key flood: $codes"
hdr=$(curl -s -D - -o /dev/null -X POST -H "Authorization: Bearer $(key 500)" -H 'Content-Type: application/octet-stream' \
  --data-binary "@$work/pad5.zxrun" "$url/api/runs" | tr -d '\r')
grep -qi '^Retry-After: [0-9]' <<< "$hdr" && pass "429 says when to try again" || fail "429 without Retry-After: $hdr"
codes=""
for i in 5 6 7; do codes+="$(upload "$work/pad$i.zxrun" $((600 + i)) "Other$i" | cut -d' ' -f1) "; done
[ "$codes" = "503 429 429 " ] && pass "queue full, then address flood: $codes" || fail "queue / address: $codes"
stop_server

# ---- nothing lost: kill -9 during a batch, at random moments, then a restart ----
fresh_db
start_server batch --checkers 2 --key-per-minute 6000 --key-burst 1000 --address-per-minute 60000 --address-burst 5000
batch=()
for f in "$work"/runs/*1.zxrun; do
  b=$(basename "$f" .zxrun)
  r=$(upload "$f" "${b:1}" "Player${b:1}")
  [ "${r%% *}" = 202 ] && batch+=("$(jq -r .id <<< "${r#* }")")
done
for round in 1 2 3; do
  sleep "0.$((RANDOM % 9 + 1))"
  kill -9 "$server_pid"
  wait "$server_pid" 2>/dev/null || true
  start_server "batch$round" --checkers 2
done
for id in "${batch[@]}"; do wait_final "$id" > /dev/null; done
summary=$(sql "SELECT state, finishes, COUNT(*) FROM runs GROUP BY state, finishes" | tr -d ' ' | tr '\n' ' ')
once=$(sql "SELECT COUNT(*) FROM runs WHERE state = 'accepted' AND finishes = 1" | tr -d ' ')
all=$(runs_stored)
[ "$once" = "${#batch[@]}" ] && [ "$all" = "${#batch[@]}" ] && [ "${#batch[@]}" -ge 26 ] && pass "kill -9 three times: ${#batch[@]} runs each finished once" || fail "after kill -9: $summary"
bests=$(sql "SELECT COUNT(*) FROM bests" | tr -d ' ')
[ "$bests" = "${#batch[@]}" ] && pass "boards consistent after kill -9" || fail "bests $bests for ${#batch[@]} runs"
stop_server

# ---- PostgreSQL: two servers and two checker workers share one database ----
if [ "$kind" = postgres ]; then
  fresh_db
  loose=(--key-per-minute 6000 --key-burst 1000 --address-per-minute 60000 --address-burst 5000)
  start_server twoA --checkers 0 "${loose[@]}"
  url_a=$url
  start_server twoB --checkers 0 "${loose[@]}"
  url_b=$url
  checkers=()
  for c in 1 2; do
    "$server" --checker --checkers 1 --db "$db" > "$work/checker$c.log" 2>&1 &
    pids+=($!)
    checkers+=($!)
  done
  batch=()
  i=0
  for f in "$work"/runs/*.zxrun; do
    b=$(basename "$f" .zxrun)
    if [ $((i % 2)) = 0 ]; then url=$url_a; else url=$url_b; fi
    i=$((i + 1))
    r=$(upload "$f" "${b:1}" "Player${b:1}")
    [ "${r%% *}" = 202 ] && batch+=("$(jq -r .id <<< "${r#* }")") || fail "upload $b to two servers: $r"
    if [ "$i" = 12 ]; then  # one checker dies mid-batch and comes back
      kill -9 "${checkers[0]}"
      "$server" --checker --checkers 1 --db "$db" > "$work/checker3.log" 2>&1 &
      pids+=($!)
      checkers[0]=$!
    fi
  done
  url=$url_b
  for id in "${batch[@]}"; do wait_final "$id" > /dev/null; done
  once=$(sql "SELECT COUNT(*) FROM runs WHERE state = 'accepted' AND finishes = 1")
  [ "$once" = "${#batch[@]}" ] && [ "$(runs_stored)" = "${#batch[@]}" ] &&
    pass "two servers, two checkers: ${#batch[@]} runs each finished once" ||
    fail "two servers, two checkers: $(sql "SELECT state, finishes, COUNT(*) FROM runs GROUP BY state, finishes")"
  first=$(cat "$work/checker1.log" "$work/checker3.log" | grep -c ' accepted' || true)
  second=$(grep -c ' accepted' "$work/checker2.log" || true)
  [ $((first + second)) = "${#batch[@]}" ] && [ "$first" -ge 1 ] && [ "$second" -ge 1 ] &&
    pass "the checkers shared the batch ($first and $second)" || fail "checkers logged $first and $second verdicts"
  for p in "${checkers[@]}"; do kill "$p" 2>/dev/null || true; done
fi

if [ "$failures" -ne 0 ]; then
  echo "server tests ($kind): $failures failed"
  exit 1
fi
echo "server tests ($kind): all passed"
