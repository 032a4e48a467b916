#!/usr/bin/env bash
# Builds rv3 and runs the bundled show from the repository's data folder.
# Arguments go to rv3 (for example -d for the tweak window).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_UNITY_BUILD=ON -DRV3_TESTS=OFF -DRV3_BENCH=OFF \
  -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build build -j"$(nproc)" --target rv3
exec ./build/rv3 "$@"
