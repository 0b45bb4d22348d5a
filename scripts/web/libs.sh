#!/usr/bin/env bash
# Builds the C libraries of the browser build (SDL2, freetype, SDL2_ttf, SDL2_image, SDL2_mixer,
# SQLite) for WebAssembly from Debian's source packages, into a cache outside the clone that
# later builds reuse. emscripten's own ports would download their sources; these come through
# apt instead, with a private apt configuration so the machine's sources stay untouched.
# Usage: libs.sh CACHE_DIR   (prints nothing but progress; the libraries land in CACHE_DIR/prefix)
#
# Builds on one machine share the cache: one builds it under a lock while the others wait, in a
# folder of its own that is moved to CACHE_DIR only once complete and checked (check-libs.c run
# under node). A cache that fails the check is built anew; a failed build keeps its logs.
set -euo pipefail

cache=${1%/}
here=$(cd "$(dirname "$0")" && pwd)
export NODE_PATH=/usr/share/nodejs
mkdir -p "$(dirname "$cache")"

# check PREFIX: builds check-libs.c against the libraries in PREFIX and runs it; a pass is
# remembered beside them, by the check's own hash, so a changed check runs again.
check_hash=$(sha256sum "$here/check-libs.c" | cut -c1-12)
check() {
  local prefix=$1 out
  [ -f "$prefix/.checked-$check_hash" ] && return 0
  out=$(mktemp -d "${TMPDIR:-/tmp}/rummy-web-check.XXXXXX")
  # One file: node would fetch a separate module by URL and fail.
  if emcc -O1 -sSINGLE_FILE=1 "$here/check-libs.c" -o "$out/check.js" -I"$prefix/include/SDL2" -I"$prefix/include" \
       "$prefix"/lib/lib{SDL2_ttf,freetype,SDL2_image,SDL2_mixer,SDL2,sqlite3}.a >"$out/log" 2>&1 \
     && node "$out/check.js" >>"$out/log" 2>&1 && grep -q '^check passed$' "$out/log"; then
    rm -rf "$out"
    touch "$prefix/.checked-$check_hash"
    return 0
  fi
  echo "web libs: the libraries in $prefix fail their check:" >&2
  tail -20 "$out/log" >&2
  rm -rf "$out"
  return 1
}

exec 9>"$cache.lock"
if ! flock -n 9; then
  echo "web libs: another build is making $(basename "$cache"); waiting for it"
  flock 9
fi
if [ -f "$cache/prefix/.complete" ] && check "$cache/prefix"; then exit 0; fi
[ -e "$cache" ] && echo "web libs: the cached libraries are incomplete or broken: building them anew" >&2
# Holding the lock, whatever else is there was left by a broken or interrupted build.
rm -rf "$cache" "$cache".building.*

work=$(mktemp -d "$cache.building.XXXXXX")
prefix=$work/prefix
logs=$work/logs
mkdir -p "$work/apt/lists/partial" "$work/apt/archives/partial" "$work/src" "$prefix" "$logs"
# A failed build keeps its logs for a look; the next build clears them.
trap 'status=$?; if [ $status -ne 0 ]; then rm -rf "$cache.failed"; mv "$work" "$cache.failed";
  echo "web libs: failed; the logs are in $cache.failed/logs" >&2; fi' EXIT

# A source-only apt configuration of our own: the same Debian release as the machine.
suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
cat >"$work/apt/sources.list" <<SOURCES
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian $suite main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian-security $suite-security main
SOURCES
apt_opts=(-o "Dir::Etc::SourceList=$work/apt/sources.list" -o Dir::Etc::SourceParts=/nonexistent
  -o "Dir::State::Lists=$work/apt/lists" -o "Dir::Cache=$work/apt" -o Debug::NoLocking=1
  -o APT::Sandbox::User=root)
echo "web libs: reading Debian's source lists"
apt-get "${apt_opts[@]}" update -q >"$logs/apt-update.log" 2>&1 || { cat "$logs/apt-update.log" >&2; exit 1; }

fetch() {  # fetch PACKAGE: unpacks the source package into src/, prints its folder
  (cd "$work/src" && apt-get "${apt_opts[@]}" source -q "$1" >"$logs/source-$1.log" 2>&1) \
    || { cat "$logs/source-$1.log" >&2; exit 1; }
  find "$work/src" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | head -n1
}

cmake_lib() {  # cmake_lib SOURCE_DIR OPTIONS...: configure, build and install with emcmake
  local src=$1; shift
  local build=$work/build-$(basename "$src") log=$logs/build-$(basename "$src").log
  emcmake cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" \
    >"$log" 2>&1 || { tail -40 "$log" >&2; exit 1; }
  cmake --build "$build" -j "${RUMMY_JOBS:-4}" >>"$log" 2>&1 || { tail -40 "$log" >&2; exit 1; }
  cmake --install "$build" >>"$log" 2>&1 || { tail -40 "$log" >&2; exit 1; }
}

echo "web libs: SDL2"
sdl=$(fetch libsdl2)
cmake_lib "$sdl" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF

echo "web libs: freetype"
ft=$(fetch freetype)
cmake_lib "$ft" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_BROTLI=ON \
  -DFT_DISABLE_ZLIB=ON

echo "web libs: SDL2_ttf"
ttf=$(fetch libsdl2-ttf)
cmake_lib "$ttf" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF

echo "web libs: SDL2_image"
img=$(fetch libsdl2-image)
cmake_lib "$img" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_JPG=OFF

echo "web libs: SDL2_mixer"
mix=$(fetch libsdl2-mixer)
cmake_lib "$mix" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
  -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON \
  -DSDL2MIXER_CMD=OFF -DSDL2MIXER_WAVPACK=OFF

echo "web libs: SQLite"
sq=$(fetch sqlite3)
# The amalgamation (one C file) is generated by SQLite's own build with the host's tools, then
# compiled for WebAssembly: one thread, no loadable extensions, and no write-ahead log (it needs
# shared memory between processes; the rollback journal keeps commits whole just as well).
mkdir -p "$work/build-sqlite"
(cd "$work/build-sqlite" && "$sq/configure" --disable-tcl >"$logs/build-sqlite.log" 2>&1 \
  && make sqlite3.c >>"$logs/build-sqlite.log" 2>&1) || { tail -40 "$logs/build-sqlite.log" >&2; exit 1; }
emcc -O2 -c "$work/build-sqlite/sqlite3.c" -o "$work/build-sqlite/sqlite3.o" -DSQLITE_THREADSAFE=0 \
  -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_OMIT_WAL
mkdir -p "$prefix/include" "$prefix/lib"
emar rcs "$prefix/lib/libsqlite3.a" "$work/build-sqlite/sqlite3.o"
cp "$work/build-sqlite/sqlite3.h" "$prefix/include/"

# nlohmann-json is headers only: the system's copy (and its CMake package) serves as it is.
cp -r /usr/include/nlohmann "$prefix/include/"
mkdir -p "$prefix/share/cmake"
cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"

check "$prefix"
touch "$prefix/.complete"
rm -rf "$work/apt" "$work/src" "$work"/build-*
rm -rf "$cache.failed"
mv "$work" "$cache"
echo "web libs: ready"
