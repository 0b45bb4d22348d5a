#!/usr/bin/env bash
# Kills the game with SIGKILL at random moments of autoplay (unpaced, so that saves come
# several times a second and many kills land in one), starts it again and checks after each
# kill: the preference store opens cleanly, the saved game reads and is whole, and it is the
# game of the last save logged as written before the kill, or of the save that was under way
# at the kill (so at most the current turn is lost); any older game fails the run. Prints one
# line per kill and the number survived.
#   bench/crash_safety.sh [KILLS] [BUILD_DIR] [SEED]
set -uo pipefail
cd "$(dirname "$0")/.."
kills=${1:-30}
game=$PWD/${2:-build/release}/app/rummy
RANDOM=${3:-1}
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_STATE_HOME="$home/state" HOME="$home"
export SDL_AUDIODRIVER=dummy
# Autoplay keeps its preference store in a folder of its own under TMPDIR, left behind by a kill.
export TMPDIR="$home/tmp"
mkdir -p "$TMPDIR"

survived=0
# Autoplay logs apart from the player's game.
logfile="$XDG_STATE_HOME/rummy/autoplay/rummy.log"
for ((k = 1; k <= kills; k++)); do
  log="$home/run$k.log"
  expected=""  # fingerprint of the last save the run finished
  rm -f "$logfile"
  "$game" --headless --unpaced --autoplay --games 1 --seed "$k" >/dev/null 2>&1 &
  pid=$!
  # Up to 20 s: through the start, the menu, the deal and the first turns with their saves.
  sleep "$(printf '%d.%03d' $((RANDOM % 20)) $((RANDOM % 1000)))"
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  cp "$logfile" "$log" 2>/dev/null || : >"$log"
  begun=$(grep -c '\] Save state' "$log")
  written=$(grep -c 'Saved game written: ' "$log")
  writtenGames=$(grep -o 'Saved game written: [0-9a-f]*' "$log" | awk '{print $4}')
  last=$(tail -1 <<<"$writtenGames")
  [ -n "$last" ] && expected=$last
  store="$TMPDIR/rummy-autoplay-$pid-0/prefs.sqlite3"
  if [ -f "$store" ]; then
    check=$("$game" --check-saved-game "$store" 2>&1)
    rc=$?
  else
    check="saved game: none"  # killed before the store was made
    rc=0
  fi
  rm -rf "$TMPDIR/rummy-autoplay-$pid-0"
  found=$(sed -n 's/^saved game: \([0-9a-f]\{16\}\),.*/\1/p' <<<"$check")
  verdict=lost
  if [ $rc -ne 0 ]; then
    verdict=broken
  elif [ "$found" = "$expected" ] || { [ -z "$expected" ] && [ "$check" = "saved game: none" ]; }; then
    verdict=ok
  elif [ -n "$found" ] && [ "$begun" -gt "$written" ] && ! grep -qxF "$found" <<<"$writtenGames"; then
    # The save under way at the kill had been committed, its log line not yet written. A game
    # that an earlier line called written is no such save: the last written one was lost.
    verdict=ok
    expected=$found
  fi
  [ "$verdict" = ok ] && survived=$((survived + 1))
  printf 'kill %2d: %s after %d saves (%d under way); %s\n' "$k" "$verdict" "$written" $((begun - written)) "$check"
done
echo "survived $survived of $kills kills"
[ "$survived" -eq "$kills" ]
