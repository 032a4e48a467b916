#!/usr/bin/env bash
# Cross-builds rv3 for 64-bit Windows: build-win/rv3.exe, its test programs
# (the windows preset, a unity build) and build-win/rv3-windows.zip (the
# program, the bundled show, its fonts, a README, rv3's licence and the
# libraries' licences). The libraries come from Debian's source packages,
# built once into a cache folder outside the checkout
# (scripts/windows/build_libraries.sh); a second build reuses them.
#   RV3_WINDOWS_CACHE  the cache folder (default ~/.cache/rv3/windows)
#   RV3_JOBS           parallel compile jobs (default: the number of cores)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --windows >/dev/null

cache=${RV3_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/rv3/windows}
jobs=${RV3_JOBS:-$(nproc)}
bash scripts/windows/build_libraries.sh
# shellcheck source=/dev/null
source "$cache/env.sh"

echo "== rv3.exe and its tests"
source scripts/lib/ccache.sh
cmake --preset windows -DRV3_IMGUI_SOURCE="$RV3_IMGUI_SOURCE" >/dev/null
cmake --build build-win -j"$jobs"

echo "== the zip"
bash scripts/windows/make_zip.sh build-win
