#!/usr/bin/env bash
# Makes the Wine prefix PREFIX once: wineboot, then no window-manager handshake under Xvfb,
# so that destroying a window does not stall and Wine draws Windows-like title bars.
set -euo pipefail
prefix=$1
[ -f "$prefix/.ready" ] && exit 0
mkdir -p "$prefix"
exec 9>"$prefix.lock"
flock 9
[ -f "$prefix/.ready" ] && exit 0
export WINEPREFIX=$prefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wineboot -i </dev/null >/dev/null 2>&1 || { echo "wineboot failed for $prefix" >&2; exit 1; }
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
touch "$prefix/.ready"
