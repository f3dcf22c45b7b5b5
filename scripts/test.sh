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
echo "== Wine prefix $prefix"
scripts/wineprefix.sh "$prefix"
# One wineserver for the whole run: a cold Wine start costs a second, a warm one a few milliseconds.
export WINEPREFIX=$prefix WINEDEBUG=-all
wineserver -w  # a server left from making the prefix cannot be made persistent; let it end first
wineserver -p
trap 'WINEPREFIX=$prefix wineserver -k 2>/dev/null || true' EXIT
# Wine's own services start with its first program and would keep that program's output pipes
# open; started here, detached, they leave the test runner's pipes alone.
wine wineboot </dev/null >/dev/null 2>&1

echo "== Benchmark"

build/native/tests/bench/decode_bench build/windows/tools/blobs --benchmark_min_time=0.2
echo "== Windows tests (Wine)"
ctest --preset windows -j2
echo "== Portable tests and fuzz smoke runs (sanitizers)"
ctest --preset native
