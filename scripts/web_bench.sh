#!/usr/bin/env bash
# The engine's CPU cost per frame compiled to WebAssembly against the native
# build: bench_render (the engine drawing on the recording device) built both
# ways, the wasm one run under node, one run each, side by side.
#   scripts/web_bench.sh [BENCHMARK_FILTER]   (BM_RenderFrame|BM_BuildGeometry by default)
# The native program is the normal build's (cmake --preset normal); the wasm
# one is built into build-web-bench/ with Google Benchmark from Debian's
# source (scripts/lib/web_benchmark.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
filter=${1:-'BM_RenderFrame|BM_BuildGeometry'}

bash scripts/setup.sh --web
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
source scripts/lib/web_sdl2.sh
source scripts/lib/web_benchmark.sh
web_sdl2_build
web_benchmark_build

source scripts/lib/ccache.sh
echo "== native bench_render (build/)"
cmake --preset normal >/dev/null
cmake --build build -j2 --target bench_render >/dev/null
echo "== wasm bench_render (build-web-bench/)"
cmake --preset web -B build-web-bench -DRV3_WEB_SDL2_PREFIX="$sdl2_prefix" \
  -DRV3_BENCH=ON -DRV3_WEB_BENCHMARK_PREFIX="$benchmark_prefix" >/dev/null
cmake --build build-web-bench -j2 --target bench_render >/dev/null

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
build/bench/bench_render --benchmark_filter="$filter" --benchmark_format=json >"$out/native.json"
# node 20's experimental fetch gets in the way of Emscripten's loader.
node --no-experimental-fetch build-web-bench/bench/bench_render.js --benchmark_filter="$filter" \
  --benchmark_format=json >"$out/wasm.json"
python3 - "$out/native.json" "$out/wasm.json" <<'PY'
import json, sys
native, wasm = ({b["name"]: b for b in json.load(open(f))["benchmarks"]} for f in sys.argv[1:3])
ns = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}
print(f"{'benchmark':<20} {'native CPU':>12} {'wasm CPU':>12} {'wasm/native':>12}")
for name, n in native.items():
    a, b = n["cpu_time"] * ns[n["time_unit"]], wasm[name]["cpu_time"] * ns[wasm[name]["time_unit"]]
    print(f"{name:<20} {a / 1e3:>9.1f} us {b / 1e3:>9.1f} us {b / a:>11.2f}x")
PY
