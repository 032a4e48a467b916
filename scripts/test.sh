#!/usr/bin/env bash
# Builds rv3 and runs every test: the source checks, the tests in a normal
# build and again with AddressSanitizer and UndefinedBehaviorSanitizer, then
# every fuzz target (clang, the same sanitizers) for a while on its corpus.
# No display or sound card is needed: SDL runs with its offscreen video and
# disk audio drivers.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null
export RV3_BATCH=1
# Mesa's software rasteriser draws on the calling thread: its worker threads
# outlive every window, and LeakSanitizer's stop of all threads at exit now
# and then crashes on them ("Tracer caught signal 11"). Same pictures.
export LP_NUM_THREADS=0
jobs=$(nproc)

echo "== source checks"
python3 scripts/check_layers.py
bash scripts/check_format.sh

echo "== normal build"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
(cd build && ctest --output-on-failure -j"$jobs")

echo "== sanitizer build"
cmake -S . -B build-san -DCMAKE_BUILD_TYPE=Debug -DRV3_SANITIZE=ON -DRV3_BENCH=OFF >/dev/null
cmake --build build-san -j"$jobs"
# One test is left out here (it runs in the normal build): after its 16-bit
# Present, LeakSanitizer's own thread stop crashes in every ctest run
# ("Tracer caught signal 11", no leak report) though the test passes.
(cd build-san && ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
  LSAN_OPTIONS=suppressions="$PWD/../tests/lsan.supp" UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --output-on-failure -j"$jobs" -E '^Formats/GlDevice[.]PresentShowsTheFrameAndScenesPairUp/R5G6B5$')

echo "== fuzzers (clang with the sanitizers)"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Debug -DRV3_SANITIZE=ON -DRV3_FUZZ=ON \
  -DRV3_TESTS=OFF -DRV3_BENCH=OFF >/dev/null
cmake --build build-fuzz -j"$jobs" --target fuzzers
bash scripts/fuzz.sh build-fuzz 20
