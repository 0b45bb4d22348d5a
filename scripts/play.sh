#!/usr/bin/env bash
# Installs what is missing, builds the game and everything `cmake --install` puts in place, and
# starts the game. Arguments go to the game (for example --headless).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j "${RUMMY_JOBS:-$(nproc)}" --target product
exec build/release/app/rummy "$@"
