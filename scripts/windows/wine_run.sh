#!/usr/bin/env bash
# Runs a Windows program under Wine, quietly, in rv3's own Wine prefix (made
# on first use): CMake's emulator for the cross build, so ctest and the
# build's own steps run the test programs through it.
#   WINEPREFIX  the prefix (default: wine-prefix in the Windows cache folder)
set -euo pipefail
cache=${RV3_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/rv3/windows}
export WINEPREFIX=${WINEPREFIX:-$cache/wine-prefix}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  wineboot --init >/dev/null 2>&1 || true
fi
exec wine "$@"
