#!/usr/bin/env bash
# Builds VantrelSetup.exe and starts it under Wine: on this display, or in Xvfb when there is none.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
scripts/prereqs.sh
cmake --preset windows >/dev/null
cmake --build --preset windows --target VantrelSetup
ls -l build/windows/VantrelSetup.exe
runner=()
[ -n "${DISPLAY:-}" ] || runner=(xvfb-run -a -s "-screen 0 1280x1024x24")
set +e
"${runner[@]}" cmake/wine-run.sh "$root/build/windows/wineprefix" build/windows/VantrelSetup.exe "$@"
rc=$?
set -e
echo "VantrelSetup.exe exited with code $rc"
exit $rc
