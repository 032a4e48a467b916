#!/usr/bin/env bash
# The web player's figures, from one run on this machine: frames per second
# of the bundled show at 640x480 in headless Chromium (WebGL2 drawn by Mesa's
# llvmpipe, the native program's rasteriser, through ANGLE on EGL; named in
# the output; RV3_WEB_RASTERISER=swiftshader for Chromium's own) against the
# native program in a 640x480 window under Xvfb, measured one
# after the other over the same stretch of the show; and the time from the
# click on the start screen to the first frame, served on 127.0.0.1.
#   scripts/web_figures.sh [SECONDS]     (15 by default)
# RV3_CHROMIUM_ARGS adds switches to Chromium's command line, for example
# "--disable-frame-rate-limit --disable-gpu-vsync" to lift its 60 Hz cap.
# Needs build/rv3 (or $RV3_BINARY), build-web/ (scripts/build_web.sh) and
# what scripts/setup.sh --web and --screenshots install.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/status_line.sh
root=$PWD
seconds=${1:-15}
rv3=${RV3_BINARY:-$PWD/build/rv3}
chromium=${RV3_CHROMIUM:-/usr/lib/chromium/chromium}
[ -x "$rv3" ] || { echo "web_figures: no $rv3 (build it, or set RV3_BINARY)" >&2; exit 1; }
[ -f build-web/index.html ] || { echo "web_figures: no build-web/ (bash scripts/build_web.sh)" >&2; exit 1; }

# Native: the show in a 640x480 window on a virtual display; the frame count
# and running time come from the status line it writes on SIGUSR1.
work=$(mktemp -d)
cleanup() {
  for p in ${pid:-} ${xvfb:-}; do kill "$p" 2>/dev/null && wait "$p" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
(cd "$work" && DISPLAY=":$(cat "$work/display")" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=disk \
  SDL_DISKAUDIOFILE=/dev/null exec "$rv3" --data "$root/build-web/show" --start --windowed 640x480 --batch \
  2>"$work/stderr") &
pid=$!
for _ in $(seq 300); do catches_status_request "$pid" && break; sleep 0.1; done
catches_status_request "$pid" || { echo "web_figures: rv3 did not start:" >&2; cat "$work/stderr" >&2; exit 1; }
sleep 3
a=$(status_line "$pid" "$work/stderr")
sleep "$seconds"
b=$(status_line "$pid" "$work/stderr")
field() { sed -n "s/.*$1 \([0-9]*\).*/\1/p" <<<"$2"; }
frames=$(($(field frames "$b") - $(field frames "$a")))
ms=$(($(field "running time" "$b") - $(field "running time" "$a")))
native=$(awk -v f="$frames" -v t="$ms" 'BEGIN { printf "%.1f", f * 1000 / t }')
echo "native: $native fps at 640x480 under Xvfb ($frames frames in $ms ms of running time)"
kill "$pid" "$xvfb" 2>/dev/null && wait "$pid" "$xvfb" 2>/dev/null || true
pid= xvfb=

source tests/web/node_modules.sh
node scripts/web_figures.js build-web "$chromium" "$seconds" "$native"
