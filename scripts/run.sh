#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it with the arguments given
# (`run.sh --demo` starts it on a throw-away demo mailbox).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target velmora
exec ./build/app/velmora "$@"
