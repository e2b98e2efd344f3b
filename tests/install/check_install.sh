#!/usr/bin/env bash
# Installs the game into a throw-away prefix the way a player or packager would, checks that the
# desktop gets what it needs (menu entry, icons), runs the smoke test on the installed game, and
# checks that a game whose data is gone says where it looked.
# Usage: check_install.sh BUILD_DIR SMOKE_SCRIPT
set -u

BUILD="$1"
SMOKE="$2"
PREFIX="$(mktemp -d /tmp/zandrolux-install.XXXXXX)"
trap 'rm -rf "$PREFIX"' EXIT

fail() { echo "install: FAIL: $*"; exit 1; }

cmake --install "$BUILD" --prefix "$PREFIX" >"$PREFIX.log" 2>&1 || { cat "$PREFIX.log"; rm -f "$PREFIX.log"; fail "cmake --install failed"; }
rm -f "$PREFIX.log"

# Only the usual folders, nothing loose at the top of the prefix.
TOP="$(cd "$PREFIX" && ls -A | tr '\n' ' ')"
[ "$TOP" = "bin share " ] || fail "the prefix holds '$TOP', expected 'bin share '"
[ -x "$PREFIX/bin/zandrolux" ] || fail "no executable at bin/zandrolux"
[ ! -e "$PREFIX/bin/data" ] || fail "bin/data/ was installed: the data belongs in share/zandrolux/"
[ -f "$PREFIX/share/zandrolux/fonts/shadow_editundo.png" ] || fail "no data in share/zandrolux/"
[ -f "$PREFIX/share/zandrolux/sfx/096.wav" ] || fail "no sound in share/zandrolux/sfx/"

ENTRY="$PREFIX/share/applications/zandrolux.desktop"
[ -f "$ENTRY" ] || fail "no menu entry at share/applications/zandrolux.desktop"
command -v desktop-file-validate >/dev/null 2>&1 || fail "desktop-file-validate is not installed (scripts/install-deps)"
OUT="$(desktop-file-validate "$ENTRY" 2>&1)" || fail "desktop-file-validate: $OUT"
[ -z "$OUT" ] || fail "desktop-file-validate has remarks: $OUT"
for line in "Exec=zandrolux" "Icon=zandrolux" "Categories=Game;ArcadeGame;"; do
  grep -qx "$line" "$ENTRY" || fail "the menu entry lacks $line"
done

ICONS="$PREFIX/share/icons/hicolor"
for size in 16 22 24 32 48 64 128 256 512; do
  png="$ICONS/${size}x${size}/apps/zandrolux.png"
  [ -f "$png" ] || fail "no icon at ${size}x${size}"
  got="$(identify -format '%wx%h' "$png" 2>/dev/null)"
  [ "$got" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $got"
done
[ -f "$ICONS/scalable/apps/zandrolux.svg" ] || fail "no scalable icon"

# The installed game runs from the prefix alone (the smoke test clears ZANDROLUX_DATA).
bash "$SMOKE" "$PREFIX/bin/zandrolux" || fail "the smoke test of the installed game failed"

# Without its data the game stops before opening a window and names the folders it tried.
mv "$PREFIX/share/zandrolux" "$PREFIX/share/zandrolux.away"
MSG="$(env -u ZANDROLUX_DATA DISPLAY= "$PREFIX/bin/zandrolux" 2>&1 </dev/null)"
STATUS=$?
[ "$STATUS" -eq 1 ] || fail "without data the game ended with status $STATUS, expected 1"
case "$MSG" in
  *"$PREFIX/bin/data/"*"$PREFIX/share/zandrolux/"*) ;;
  *) fail "without data the game said '$MSG', which does not name both folders it looked in" ;;
esac

echo "install: PASS (installed, menu entry valid, icons at every size, smoke test passed from the prefix)"
