#!/usr/bin/env bash
# Makes the two Debian packages from the build into a temporary folder and checks them as
# Debian's tools do: lintian without errors, a valid desktop entry, stripped programs, each
# package with its own files and dependencies (hiredis only for the rank service).
#   packages_test.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build=$1 source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
for tool in cpack lintian desktop-file-validate dpkg-deb; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (./scripts/setup.sh --tests)"; exit 0; }
done

(cd "$build" && cpack -B "$work" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack"; }
game=$(ls "$work"/rummy_*_amd64.deb) server=$(ls "$work"/rummy-rank-server_*_amd64.deb) \
  || fail "not both packages: $(ls "$work")"

desktop-file-validate "$source/packaging/rummy.desktop" || fail "desktop entry"
lintian --tag-display-limit 0 "$game" "$server" >"$work/lintian.log" 2>&1
grep '^E:' "$work/lintian.log" && fail "lintian reports errors"

files() { dpkg-deb -c "$1" | awk '{print $NF}'; }
files "$game" | grep -qx './usr/games/rummy' || fail "the game package lacks /usr/games/rummy"
files "$game" | grep -q 'rank-server' && fail "the game package holds the rank service's files"
files "$server" | grep -qx './usr/lib/systemd/system/rummy-rank-server.service' || fail "no systemd unit"
files "$server" | grep -q 'games/' && fail "the rank service's package holds the game"
dpkg-deb -f "$server" Depends | grep -q libhiredis || fail "the rank service does not depend on hiredis"
dpkg-deb -f "$game" Depends | grep -q hiredis && fail "the game depends on hiredis"
dpkg-deb -f "$game" Recommends | grep -q xdg-utils || fail "the game does not recommend xdg-utils"

dpkg-deb -x "$game" "$work/root"
file "$work/root/usr/games/rummy" | grep -q 'not stripped' && fail "the game's program is not stripped"
echo "packages: ok"
