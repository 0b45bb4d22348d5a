#!/usr/bin/env bash
# Builds the game for the browser into build/web/: the page (index.html, page.js, page.css,
# its manifest, icons and service worker), the program's script rummy.js, its WebAssembly
# module rummy.wasm and the packed assets rummy.data, under content-hashed names and with
# compressed copies beside them (X.gz, X.br). Installs what it needs with apt. The C
# libraries (SDL2 and its companions, SQLite) are built once from Debian's source packages
# into a cache outside the clone (RUMMY_WEB_CACHE, default ~/.cache/rummy-web), which later
# builds reuse; builds at the same time share it (scripts/web/libs.sh).
#
#   scripts/web.sh                 build
#   scripts/web.sh --serve [PORT]  build, then serve the page and the world rank on
#                                  127.0.0.1:PORT (default 8091) with rummy-rank-server --web
set -euo pipefail
cd "$(dirname "$0")/.."

serve=false
port=8091
while [ $# -gt 0 ]; do
  case $1 in
    --serve)
      serve=true
      if [ $# -gt 1 ] && [[ $2 =~ ^[0-9]+$ ]]; then port=$2; shift; fi
      ;;
    -h|--help) sed -n '2,13s/^# \{0,1\}//p' "$0"; exit 0 ;;
    *) echo "web.sh: unknown argument $1 (see --help)" >&2; exit 2 ;;
  esac
  shift
done

./scripts/setup.sh --web
jobs=${RUMMY_JOBS:-$(nproc)}
export RUMMY_JOBS=$jobs
# Debian's emscripten finds its node modules here.
export NODE_PATH=/usr/share/nodejs

# The cache is keyed by what decides the libraries: the Debian release, the emscripten
# version and the recipe.
release=$(. /etc/os-release && echo "${VERSION_CODENAME:-unknown}")
emscripten=$(dpkg-query -W -f='${Version}' emscripten)
recipe=$(sha256sum scripts/web/libs.sh | cut -c1-12)
cache_root=${RUMMY_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/rummy-web}
cache=$cache_root/$release-emscripten-$emscripten-$recipe
scripts/web/libs.sh "$cache"

echo "=== build/web: building the page"
# The page's icons are drawn by the desktop's rummy-icon, the window's own icon code.
desktop_options=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo)
if command -v ccache >/dev/null; then
  desktop_options+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
fi
cmake -S . -B build/release "${desktop_options[@]}" >/dev/null
cmake --build build/release -j "$jobs" --target rummy-icon
# ccache, when installed, keeps the game's objects for the next build on this machine, also
# from another clone of the same code.
if command -v ccache >/dev/null; then export EM_COMPILER_WRAPPER=ccache; fi
# A tree configured over other libraries would keep their paths: start it anew.
if [ "$(cat build/web-cmake/libraries 2>/dev/null)" != "$cache/prefix" ]; then rm -rf build/web-cmake; fi
emcmake cmake -S . -B build/web-cmake -G Ninja -DCMAKE_BUILD_TYPE=Release -DRUMMY_WEB_PREFIX="$cache/prefix" >/dev/null
echo "$cache/prefix" >build/web-cmake/libraries
cmake --build build/web-cmake -j "$jobs" --target web
node scripts/web/stage.mjs build/web-cmake/app build/web build/release/app/rummy-icon

if $serve; then
  cmake --build build/release -j "$jobs" --target rummy-rank-server
  echo "=== Open http://127.0.0.1:$port/ (the world rank answers on the same address; Ctrl+C stops)"
  exec build/release/server/rummy-rank-server --web build/web --port "$port" --listen 127.0.0.1 \
    --db build/web-rank.sqlite3
fi
