#!/usr/bin/env bash
# Builds rv3 and runs every test: the source checks; a normal build of the
# program and the benchmarks, which plays a minute of the looping show
# watched for growth; the web player (build-web/); the Debian package, which
# carries it, from a build of its own installed into a scratch root and run
# from there; then one clang build with AddressSanitizer and
# UndefinedBehaviorSanitizer that runs every test (the browser tests play the
# web player in Chromium) and every fuzz target for a while on its corpus;
# last the Windows program, cross-built with mingw-w64, its tests under Wine,
# its frames against the native program's and its zip
# (scripts/test_windows.sh), on libraries built in the background meanwhile.
# No display or sound card is needed: the test programs run SDL with its
# offscreen video and disk audio drivers. The builds are configured from
# CMakePresets.json: normal and sanitizer are unity builds (a few large
# translation units), which halves the compile; package compiles file by
# file, so that a file missing an include fails there.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
source scripts/lib/ccache.sh

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null
export RV3_BATCH=1
jobs=$(nproc)

# The Windows libraries take longest the first time (built from Debian's
# sources into the cache): they build in the background from here, at low
# priority, in the gaps the native steps leave; the Windows step waits for
# them. Their packages are installed first, apt being one at a time.
bash scripts/setup.sh --windows >/dev/null
mkdir -p build-win
setsid nice -n 10 bash scripts/windows/build_libraries.sh >build-win/libraries.log 2>&1 &
windows_libraries=$!
trap 'kill -- -"$windows_libraries" 2>/dev/null || true' EXIT

echo "== source checks"
python3 scripts/check_layers.py
bash scripts/check_format.sh

echo "== normal build: the program and the benchmarks"
cmake --preset normal >/dev/null
cmake --build build -j"$jobs"

echo "== web player: build-web/, for the package and the browser tests"
web_start=$(date +%s)
bash scripts/build_web.sh
echo "web player ready in $(($(date +%s) - web_start)) s"
# Here the browser tests must run: without Chromium or the player they fail.
export RV3_WEB_TESTS_REQUIRED=1

echo "== soak: one minute of the short bundled show, looping"
bash scripts/soak.sh 1 1

# Its own build, compiled file by file rather than as a unity build, so that a
# file that misses an include fails here.
echo "== package: the .deb (build-package/), run from a scratch root"
bash scripts/package.sh

echo "== sanitizer build (clang): tests and fuzzers"
cmake --preset sanitizer >/dev/null
cmake --build build-san -j"$jobs" --target all fuzzers
# intercept_tls_get_addr=0: up to LLVM 16 the runtime's __tls_get_addr hook
# takes a dynamic TLS block that happens to start 16 bytes into a page for
# the header old C libraries put there, and reads a bogus range from before
# it; the leak checker then crashes scanning that range ("Tracer caught
# signal 11") after a test has passed. Mesa's drivers allocate such blocks.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0
export LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp" UBSAN_OPTIONS=print_stacktrace=1
(cd build-san && ctest --output-on-failure -j"$jobs")
bash scripts/fuzz.sh build-san 20

echo "== Windows: the cross build, its tests under Wine, the zip"
if ! wait "$windows_libraries"; then
  tail -n 40 build-win/libraries.log
  echo "the Windows libraries did not build (build-win/libraries.log)"
  exit 1
fi
grep -E 'built in|ready in' build-win/libraries.log || true
bash scripts/test_windows.sh
