#!/usr/bin/env bash
# Runs the fuzz targets of the native build for SECONDS each (default 300), keeping their corpora.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
seconds=${1:-300}
scripts/prereqs.sh
cmake --preset native >/dev/null
cmake --build --preset native --target fuzz_decode fuzz_cmdparams
for target in fuzz_decode fuzz_cmdparams; do
  corpus=build/native/tests/fuzz/corpus/$target
  mkdir -p "$corpus"
  build/native/tests/fuzz/$target -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=1 \
    "$corpus" tests/fuzz/seeds/$target
done
