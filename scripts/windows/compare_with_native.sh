#!/usr/bin/env bash
# The Windows program draws what the native one draws: rv3.exe under Wine and
# the native rv3 each render frames of the bundled show (--render-frame) and
# export a short video (--export, H.264 in MP4 and VP9 in WebM), each in a
# copy of the show of its own; compare_pictures.py then compares them (mean
# difference per channel). Needs a display for Wine (DISPLAY, as
# test_windows.sh sets up).
#   compare_with_native.sh NATIVE-RV3 WINDOWS-RV3.EXE
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
native=$(realpath "$1")
windows=$(realpath "$2")
work=$(mktemp -d)
trap '[ -n "${RV3_KEEP:-}" ] || rm -rf "$work"' EXIT
mkdir -p "$work/native" "$work/windows"
cp -r "$here/../../data" "$work/native/data"
cp -r "$here/../../data" "$work/windows/data"

run_native() { (cd "$work/native" && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy RV3_BATCH=1 "$native" "$@"); }
run_windows() { (cd "$work/windows" && "$here/wine_run.sh" "$windows" "$@"); }

failed=0
compare() {
  python3 "$here/compare_pictures.py" "$work/native/$1" "$work/windows/$1" || failed=1
}

for shot in "0 1500" "0 9000" "1 4000"; do
  read -r seq time <<<"$shot"
  name=frame-$seq-$time.png
  run_native --render-frame "$seq" "$time" "$name" --size 320x240
  run_windows --render-frame "$seq" "$time" "$name" --size 320x240
  compare "$name"
done
for video in show.mp4 show.webm; do
  run_native --export 0 "$video" --size 320x240 --fps 10 --to 2000 2>/dev/null
  run_windows --export 0 "$video" --size 320x240 --fps 10 --to 2000 2>/dev/null
  compare "$video"
done
exit "$failed"
