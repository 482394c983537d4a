#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test:
# the normal build (all tests), then a clang ASan+UBSan build of all tests,
# the windows' on the offscreen platform among them, and the fuzz targets.
#
#   test.sh           everything, as CI runs it
#   test.sh --quick   the daily loop: the normal build and its tests only (no style
#                     check, no sanitizer build, no fuzzing)
set -euo pipefail
cd "$(dirname "$0")/.."
quick=0
case "${1:-}" in
"") ;;
--quick) quick=1 ;;
*)
  echo "usage: test.sh [--quick]" >&2
  exit 2
  ;;
esac
bash scripts/install-deps.sh

jobs=$(nproc)
status=0

# Minimal debug data (line tables, function names): enough for a failing test's
# backtrace, and much less to compile and link on two cores.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_WERROR=ON \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
cmake --build build -j"$jobs"
echo "== tests (all) =="
ctest --test-dir build -j"$jobs" --output-on-failure || status=1
[ "$quick" = 1 ] && exit $status
bash scripts/check-style.sh build || status=1

# -O1 and line tables only: stack traces keep their lines, and on two cores the
# build and the tests take far less time than at -O0 with full debug data. A unity
# build halves the compile time again; the normal build above stays one file per
# unit, so a missing include still fails there.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -gline-tables-only -fno-omit-frame-pointer" \
  -DCMAKE_CXX_COMPILER=clang++-14 -DVELMORA_SANITIZE=ON -DVELMORA_FUZZ=ON -DVELMORA_WERROR=ON \
  -DVELMORA_WIDGETS=ON -DVELMORA_BENCH=OFF -DCMAKE_UNITY_BUILD=ON
cmake --build build-asan -j"$jobs"
echo "== tests (AddressSanitizer + UndefinedBehaviorSanitizer, fuzz) =="
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan -j"$jobs" --output-on-failure || status=1

exit $status
