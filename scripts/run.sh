#!/usr/bin/env bash
# Builds VantrelSetup.exe and runs it under Wine. On a display the wizard is yours to drive. Without
# one, an automated walk goes through a new installation in English in Xvfb, checks the result
# from outside, removes the installation again and leaves a screenshot of every page.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
scripts/prereqs.sh
cmake --preset windows >/dev/null
prefix=$root/build/windows/wineprefix

if [ -n "${DISPLAY:-}" ]; then
  cmake --build --preset windows --target VantrelSetup
  ls -l build/windows/VantrelSetup.exe
  set +e
  cmake/wine-run.sh "$prefix" build/windows/VantrelSetup.exe "$@"
  rc=$?
  set -e
  echo "VantrelSetup.exe exited with code $rc"
  exit $rc
fi

cmake --build --preset windows --target VantrelSetup e2e_tests
ls -l build/windows/VantrelSetup.exe
shots=$root/build/windows/e2e-screenshots
rm -f "$shots"/english-*.bmp "$shots"/english-*.png
echo "No display: walking through the wizard in Xvfb"
# Wine's own processes end before the X server does.
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  cmake/wine-run.sh "$1" build/windows/tests/e2e/e2e_tests.exe \
    --gtest_filter=WizardRun.NewInstallationInEnglishWithDesktopShortcut
  rc=$?
  WINEPREFIX="$1" wineserver -w
  exit $rc' walk "$prefix"
for bmp in "$shots"/english-*.bmp; do convert "$bmp" "${bmp%.bmp}.png"; done
echo "Screenshots of the walk, one per page (BMP and PNG):"
ls -1 "$shots"/english-*.png
