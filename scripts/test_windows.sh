#!/usr/bin/env bash
# Builds the Windows program (scripts/build_windows.sh) and tests it under
# Wine on a virtual X display: every Windows test program through ctest
# (SDL's windows video driver, which has OpenGL there, and its dummy audio);
# rv3.exe's frames and videos against the native build's
# (scripts/windows/compare_with_native.sh; the native program is brought up
# to date in build/ first); and the zip unpacked into a fresh Wine prefix
# (scripts/windows/check_zip.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
started=$SECONDS
bash scripts/build_windows.sh
echo "== Windows build: $((SECONDS - started)) s"

cache=${RV3_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/rv3/windows}
export RV3_WINDOWS_CACHE=$cache WINEPREFIX=$cache/wine-prefix WINEDEBUG=-all
export SDL_VIDEODRIVER=windows SDL_AUDIODRIVER=dummy RV3_BATCH=1
unset SDL_DISKAUDIOFILE

# A free display number for Xvfb.
display=90
while [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=:$display
cleanup() {
  wineserver -k 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
sleep 1

# ctest lists a program's tests only once Wine's server runs: start it and
# let one program through first.
scripts/windows/wine_run.sh cmd /c echo >/dev/null 2>&1 || true
wineserver -p 2>/dev/null || true

echo "== tests under Wine"
tests_started=$SECONDS
# Twice as many as there are cores: most of a test's time is Wine starting it.
# Now and then Wine fails to start a program, which then fails at once without
# a word (once in about 1,300 test runs here): the tests that failed run once more,
# one at a time, and a test that fails again fails the run.
(cd build-win && {
  ctest -j"$(($(nproc) * 2))" --output-on-failure --timeout 300 || {
    echo "== the tests that failed under Wine, once more"
    ctest --rerun-failed --output-on-failure --timeout 300
  }
})
echo "== tests under Wine: $((SECONDS - tests_started)) s"

echo "== rv3.exe against the native rv3"
source scripts/lib/build_rv3.sh
bash scripts/windows/compare_with_native.sh "$rv3" build-win/rv3.exe

echo "== the zip in a fresh Wine prefix"
bash scripts/windows/check_zip.sh build-win/rv3-windows.zip
echo "== Windows: $((SECONDS - started)) s in all"
