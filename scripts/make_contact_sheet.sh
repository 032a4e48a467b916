#!/usr/bin/env bash
# Makes the review material of the bundled show from the real program:
#   docs/images/contact_sheet.png  one frame every two seconds of show 0, with
#                                  its running time, nine frames a row
#   docs/images/contact_sheet_reactions.png
#                                  the same of show 2, where the picture
#                                  follows the music's bands and onsets
#   $RV3_PREVIEW (default build-preview/preview.mp4)
#                                  the show's first minute as a 640x360 video
#                                  with its music
# Look at both after every change to data/. rv3 renders without a window; the
# sheet is put together by ffmpeg (the command-line tool, as a picture tool
# only). RV3_BUILD names the build folder (default build).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --review
source scripts/lib/build_rv3.sh
sheet=$PWD/docs/images/contact_sheet.png
preview=${RV3_PREVIEW:-$PWD/build-preview/preview.mp4}
mkdir -p "$(dirname "$sheet")" "$(dirname "$preview")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy RV3_BATCH=1

font=$(fc-match -f '%{file}' 'DejaVu Sans' 2>/dev/null || true)
label=""
if [ -n "$font" ]; then
  label="drawtext=fontfile=$font:text='%{eif\:n*2\:d} s':x=6:y=4:fontsize=15:fontcolor=0xffe080,"
fi
# contact_sheet <show> <picture>: one frame a second, of which the sheet keeps
# every other one.
contact_sheet() {
  rm -f "$work"/*.png
  "$rv3" --export "$1" "$work/%05d.png" --size 320x240 --fps 1 --music off
  local frames rows
  frames=$((($(find "$work" -name '*.png' | wc -l) + 1) / 2))
  rows=$(((frames + 8) / 9))
  ffmpeg -v error -y -framerate 1 -i "$work/%05d.png" \
    -vf "select='not(mod(n\,2))',scale=240:180,${label}pad=244:184:2:2:0x202020,tile=9x${rows}" \
    -frames:v 1 "$2"
  echo "contact sheet: $2 ($frames frames)"
}
contact_sheet 0 "$sheet"
contact_sheet 2 "$(dirname "$sheet")/contact_sheet_reactions.png"

"$rv3" --export 0 "$preview" --size 640x360 --fps 30 --to 60000
echo "preview: $preview"
