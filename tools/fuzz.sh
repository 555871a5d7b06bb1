#!/usr/bin/env bash
# Builds one libFuzzer target with clang (in build-fuzz/) and runs it for a while.
#   bash tools/fuzz.sh TARGET [SECONDS]     e.g. bash tools/fuzz.sh id3_walker_fuzz 60
#   bash tools/fuzz.sh --build-only         builds every target and runs none (tools/test.sh does)
# Seeds come from tests/fixtures; the growing corpus and any crash files stay in build-fuzz/. An
# input that takes longer than 30 seconds counts as a hang.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
target="${1:?usage: tools/fuzz.sh TARGET [SECONDS] | --build-only}"
seconds="${2:-60}"
build="$here/build-fuzz"
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" \
  -DPELLORA_FUZZ=ON -DPELLORA_TESTS=OFF -DPELLORA_BENCH=OFF >/dev/null
if [ "$target" = --build-only ]; then
  cmake --build "$build" --target fuzz_targets
  exit 0
fi
cmake --build "$build" --target "$target"

corpus="$build/corpus/$target"
mkdir -p "$corpus" "$build/crashes"
# Seed with the fixtures of the same kind (what max_len leaves of them), never writing into tests/fixtures.
find "$here/tests/fixtures" -type f \( -name '*.mp3' -o -name '*.jpg' -o -name '*.mov' -o -name '*.txt' \
  -o -name '*.png' -o -name '*.heic' -o -name '*.m4a' -o -name '*.avi' -o -name '*.wmv' -o -name '*.mkv' \) \
  -size -256k -exec cp -n -t "$corpus" {} +
# The movie readers take inputs as large as a movie's atoms may be: a text atom alone may hold 64 KiB.
max_len=65536
case "$target" in media_asset_fuzz | quicktime_user_data_fuzz) max_len=131072 ;; esac
"$build/bin/$target" -max_total_time="$seconds" -max_len="$max_len" -timeout=30 -artifact_prefix="$build/crashes/" "$corpus"
