#!/usr/bin/env bash
# The README's two commands on a clean Debian 12 (scripts/lib/fresh_debian.sh),
# in a clone of this checkout's committed files: `bash scripts/run.sh`, which
# installs what it needs, builds rv3 and here plays the short bundled show
# once without a display or sound card; with `test`, then also
# `bash scripts/test.sh`. Needs root and Debian's mirror.
#
#   sudo bash scripts/check_clean_machine.sh [test]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/fresh_debian.sh
git clone -q "$PWD" "$root/src/rv3"

headless="SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null RV3_BATCH=1"
inside sh -ec "cd /src/rv3 && env $headless bash scripts/run.sh --start --seq 1 --windowed 640x480"
echo "scripts/run.sh built rv3 and played the short show on a clean Debian 12"
if [ "${1:-}" = test ]; then
  inside sh -ec "cd /src/rv3 && bash scripts/test.sh"
  echo "scripts/test.sh passed on a clean Debian 12"
fi
