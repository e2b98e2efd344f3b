#!/usr/bin/env bash
# The run checker on the real command line: every game's demo must play to the score it claims
# (exit 0), and a damaged, a cut and a foreign file and a pipe are each refused with one line (exit 1).
# Usage: check_runs.sh BUILD_DIR
set -uo pipefail
build="$1"
checker="$build/zandrolux_replay"
demos="$build/data/demos"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

for letter in A B C D E F G H I J K L M N O P Q R S T U V W X Y Z; do
  demo="$demos/$letter.zxrun"
  if [ ! -f "$demo" ]; then
    echo "FAIL: game $letter has no demo"
    failures=$((failures + 1))
    continue
  fi
  if out=$("$checker" --replay "$demo" --headless 2>&1) && grep -q "reproduced" <<<"$out"; then
    echo "ok: $letter: $(tail -1 <<<"$out")"
  else
    echo "FAIL: the demo of game $letter does not reproduce its score:"
    echo "$out"
    failures=$((failures + 1))
  fi
done

# Refused files: exit 1 and exactly one line saying why.
refused() {
  local what="$1" file="$2" expect="$3"
  local out status
  out=$(timeout 20 "$checker" --replay "$file" --headless 2>&1)
  status=$?
  if [ "$status" -ne 1 ] || [ "$(wc -l <<<"$out")" -ne 1 ] || ! grep -q "$expect" <<<"$out"; then
    echo "FAIL: the $what file: status $status, said: $out"
    failures=$((failures + 1))
  else
    echo "ok: the $what file: $out"
  fi
}
sample="$demos/A.zxrun"
if [ -f "$sample" ]; then
  size=$(stat -c %s "$sample")
  cp "$sample" "$scratch/damaged.zxrun"
  # One byte in the middle of the tape changed.
  printf '\x7f' | dd of="$scratch/damaged.zxrun" bs=1 seek=$((size - 200)) conv=notrunc status=none
  refused damaged "$scratch/damaged.zxrun" "is damaged"
  head -c $((size / 2)) "$sample" > "$scratch/cut.zxrun"
  refused cut "$scratch/cut.zxrun" "is cut off"
  printf 'GIF89a not a run at all\n' > "$scratch/foreign.zxrun"
  refused foreign "$scratch/foreign.zxrun" "not a zandrolux"
  # A pipe named like a kept run is refused at once, never waited on (timeout ends a hang: 124).
  mkfifo "$scratch/N-140-20261217-081000.zxrun"
  refused pipe "$scratch/N-140-20261217-081000.zxrun" "is not a plain file"
fi

[ "$failures" -eq 0 ]
