#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test headless: first the sanitizer
# builds of the code where memory and thread errors matter, then the full build with all tests.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh --tests

jobs=${RUMMY_JOBS:-$(nproc)}  # RUMMY_JOBS caps the build and test jobs on a shared machine
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export CTEST_OUTPUT_ON_FAILURE=1
# ccache keeps the objects of earlier runs; the precompiled test header needs its sloppiness
# settings to be cached at all. Paths are taken relative to the checkout and the folder is left
# out of the hash, so that another clone of the same code finds the same objects.
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
fi

# suite DIR TARGET LABEL CMAKE-OPTIONS...: configure, build TARGET, run the tests with LABEL
# (all tests when LABEL is empty).
suite() {
  local dir=build/$1 target=$2 label=$3; shift 3
  echo "=== $dir: building $target"
  cmake -S . -B "$dir" -G Ninja "${launcher[@]}" -DRUMMY_BUILD_TESTS=ON "$@" >/dev/null
  cmake --build "$dir" -j "$jobs" --target "$target"
  if [ -n "$label" ] && ! (cd "$dir" && ctest -N -L "$label" | grep -q 'Total Tests: [1-9]'); then
    echo "=== $dir: no tests labelled $label"
    return
  fi
  (cd "$dir" && ctest -j "$jobs" --timeout 300 ${label:+-L "$label"})
}

# The sanitizer builds keep line tables only: their reports still name file and line.
suite asan memory_sanitized_tests "sanitize:.*memory" \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DRUMMY_RULES_ONLY=ON "-DRUMMY_SANITIZE=address,undefined"
suite tsan thread_sanitized_tests "sanitize:.*thread" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
  -DRUMMY_SANITIZE=thread
suite release all "" -DCMAKE_BUILD_TYPE=RelWithDebInfo

# The browser build and its page tests (headless chromium; the rank server and the desktop
# program of the release build above take part).
echo "=== build/web: the browser build and its tests"
RUMMY_JOBS=$jobs ./scripts/web.sh
(cd tests/web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
(cd tests/web && node --test --test-concurrency=1 page.test.mjs touch.test.mjs whole-game.test.mjs)
