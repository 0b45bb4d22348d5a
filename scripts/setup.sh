#!/usr/bin/env bash
# Installs the Debian packages the project needs: with no argument what building, installing
# and playing need (./scripts/play.sh), with --tests also what only the tests, benchmarks and
# package checks use (./scripts/test.sh), with --web what the browser build and its tests use
# (./scripts/web.sh). Idempotent: packages already present are left alone. Uses apt only.
set -euo pipefail

PACKAGES=(
  # toolchain and build
  build-essential cmake ninja-build pkg-config
  # engine: window, text, images, sound, fonts; links open through xdg-open
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  fonts-dejavu-core fontconfig libfontconfig-dev xdg-utils
  # data, network, storage
  nlohmann-json3-dev libcurl4-openssl-dev libsqlite3-dev
  # world-rank server: shared ranking in Redis through hiredis
  libhiredis-dev
)
TEST_PACKAGES=(
  # test framework, benchmarks, loopback HTTP servers of the tests
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  # fuzzing and its sanitizer runtimes
  clang libclang-rt-14-dev
  # a display for the window's tests; the Redis backend and the server's load benchmark
  xvfb xauth redis-server wrk
  # checks of the Debian packages
  lintian desktop-file-utils file
  # a compiler cache: a later test run on this machine compiles only what changed
  ccache
)
WEB_PACKAGES=(
  # the browser build: the compiler, Debian's source packages of the C libraries (dpkg-dev
  # unpacks them, tclsh makes SQLite's single-file source)
  emscripten dpkg-dev tcl
  # its tests: the browser (playwright-core comes from npm)
  chromium
)
# npm comes with node where node is not Debian's own.
command -v npm >/dev/null || WEB_PACKAGES+=(npm)

for option in "$@"; do
  case "$option" in
    --tests) PACKAGES+=("${TEST_PACKAGES[@]}") ;;
    --web) PACKAGES+=("${WEB_PACKAGES[@]}") ;;
    *) echo "setup: unknown option $option (usage: setup.sh [--tests] [--web])" >&2; exit 2 ;;
  esac
done

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all ${#PACKAGES[@]} packages are installed"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "setup: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  SUDO=sudo
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q || { echo "setup: apt-get update failed" >&2; exit 1; }
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}" \
  || { echo "setup: apt-get install failed for: ${missing[*]}" >&2; exit 1; }
echo "setup: done"
