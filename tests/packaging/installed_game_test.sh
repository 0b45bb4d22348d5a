#!/usr/bin/env bash
# Installs the build into a temporary prefix and starts the installed game as a new user would:
# from the root folder, with a fresh home. Checks the installed files, that the game finds its
# built-in data (the menu with the remote-config defaults), that without a display it says so in
# one line and exits 1, and that no line of the sound library's noise is printed.
#   installed_game_test.sh BUILD_DIR
set -uo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "cmake --install"; }
for file in games/rummy games/rummy-sim share/rummy/assets/remoteconfig/defaults.json share/applications/rummy.desktop \
            share/icons/hicolor/48x48/apps/rummy.png share/icons/hicolor/256x256/apps/rummy.png \
            share/man/man6/rummy.6.gz bin/rummy-rank-server lib/systemd/system/rummy-rank-server.service; do
  [ -e "$work/prefix/$file" ] || fail "not installed: $file"
done
head -c 8 "$work/prefix/share/icons/hicolor/256x256/apps/rummy.png" | od -An -c | grep -q 'P   N   G' || fail "the icon is no PNG"
grep -q '^Exec=rummy$' "$work/prefix/share/applications/rummy.desktop" || fail "desktop entry without Exec=rummy"

# A new user's environment: nothing of the build's, no display, no sound device chosen.
run() {
  (cd / && env -i PATH=/usr/bin:/bin HOME="$work/home" XDG_RUNTIME_DIR="$work/run" "$work/prefix/games/rummy" "$@")
}
mkdir -p "$work/home" "$work/run"

run --headless --frames 90 >"$work/menu.log" 2>&1 || { cat "$work/menu.log"; fail "the installed game did not run"; }
grep -q 'cannot be read\|not found' "$work/menu.log" && { cat "$work/menu.log"; fail "built-in data missing"; }
grep -q 'Remote config fetched' "$work/menu.log" || { cat "$work/menu.log"; fail "the menu did not read its defaults"; }
grep -q 'ALSA lib' "$work/menu.log" && fail "the sound library's noise was printed"

run --frames 5 >"$work/nodisplay.log" 2>&1
code=$?
[ "$code" -eq 1 ] || fail "without a display the exit code is $code, not 1"
[ "$(wc -l <"$work/nodisplay.log")" -eq 1 ] || { cat "$work/nodisplay.log"; fail "without a display: not one line"; }
grep -q -- '--headless' "$work/nodisplay.log" && grep -q 'xvfb-run' "$work/nodisplay.log" \
  || fail "the no-display line names neither --headless nor xvfb-run: $(cat "$work/nodisplay.log")"
# The command line: the version, and one line plus a pointer to --help for a wrong one.
run --version >"$work/version.log" 2>&1 || fail "--version failed"
grep -qx 'rummy [0-9][0-9.]*' "$work/version.log" || fail "--version printed: $(cat "$work/version.log")"
for wrong in --bogus "--scene Nope" --frames=0; do
  # shellcheck disable=SC2086  # the words of a case are separate arguments
  run $wrong >"$work/wrong.log" 2>&1
  code=$?
  [ "$code" -eq 2 ] || fail "rummy $wrong: exit code $code, not 2"
  [ "$(wc -l <"$work/wrong.log")" -eq 2 ] && grep -qx "Try 'rummy --help'." "$work/wrong.log" \
    || { cat "$work/wrong.log"; fail "rummy $wrong: not one line and the pointer to --help"; }
done
grep -q 'MainMenu, Game, GameStats, ScoreBoard' <(run --scene Nope 2>&1) || fail "--scene Nope does not list the scenes"
echo "installed game: ok"
