#!/usr/bin/env bash
# The reactions in the browser against the native program, from one run on
# this machine: sequence 2 of the bundled show (its presets follow the music)
# published with rv3 --web, then at a few running times the page held there
# (?t=MS&still=1, headless Chromium, WebGL2 on Mesa's llvmpipe) against
# rv3 --render-frame of the same site and time, both at 640x480: the mean
# difference per colour channel, and how far each time's frame lies from the
# frame at a kick, so that a picture that does not react shows.
#   scripts/web_reaction_figures.sh [TIME_MS...]
# Needs build/rv3 (or $RV3_BINARY), build-web/ (scripts/build_web.sh) and
# what scripts/setup.sh --web installs.
set -euo pipefail
cd "$(dirname "$0")/.."
rv3=${RV3_BINARY:-$PWD/build/rv3}
chromium=${RV3_CHROMIUM:-/usr/lib/chromium/chromium}
[ -x "$rv3" ] || { echo "web_reaction_figures: no $rv3 (build it, or set RV3_BINARY)" >&2; exit 1; }
[ -f build-web/index.html ] || { echo "web_reaction_figures: no build-web/ (bash scripts/build_web.sh)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source tests/web/node_modules.sh
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null RV3_BATCH=1 \
  node scripts/web_reaction_figures.js "$PWD" "$rv3" "$chromium" "$work" "$@"
