#!/usr/bin/env bash
# Builds rv3 and runs the bundled show from the repository's data folder.
# Arguments go to rv3 (for example -d for the tweak window).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
source scripts/lib/build_rv3.sh
exec "$rv3" "$@"
