#!/usr/bin/env bash
# Builds both presets and runs every test: the Windows tests under Wine (in Xvfb when there is no
# display), the portable tests and fuzz smoke runs under the sanitizers, and prints the benchmark.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
scripts/prereqs.sh
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

cmake --preset windows >/dev/null
cmake --build --preset windows
cmake --preset native >/dev/null
cmake --build --preset native

prefix=$root/build/windows/wineprefix
scripts/wineprefix.sh "$prefix"
# One wineserver for the whole run: a cold Wine start costs a second, a warm one a few milliseconds.
export WINEPREFIX=$prefix
wineserver -p
trap 'WINEPREFIX=$prefix wineserver -k 2>/dev/null || true' EXIT

build/native/tests/bench/decode_bench build/windows/tools/blobs --benchmark_min_time=0.2
ctest --preset windows -j2
ctest --preset native
