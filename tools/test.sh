#!/usr/bin/env bash
# Sets up, builds and runs every test; then the unit, media and ui tests again under ASan and UBSan
# (the ui ones on Qt's offscreen platform), and builds the libFuzzer targets with clang so that
# they cannot stop building unseen (tools/fuzz.sh runs them).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs=$(nproc)
bash "$here/tools/setup.sh"

cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$here/build"
ctest --test-dir "$here/build" --output-on-failure -j "$jobs"

if [ "${PELLORA_SKIP_SANITIZERS:-0}" != 1 ]; then
  cmake -S "$here" -B "$here/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DPELLORA_SANITIZE=ON -DPELLORA_BENCH=OFF >/dev/null
  cmake --build "$here/build-asan"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$here/build-asan" --output-on-failure -j "$jobs" -L "unit|media|ui"
fi

if [ "${PELLORA_SKIP_FUZZ_BUILD:-0}" != 1 ]; then
  bash "$here/tools/fuzz.sh" --build-only
fi
