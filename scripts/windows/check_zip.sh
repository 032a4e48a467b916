#!/usr/bin/env bash
# The zip as an author gets it: unpacked into an empty folder and run in a
# fresh Wine prefix on the display in DISPLAY. It carries the licence
# (LICENSE.txt); rv3.exe --version names every library; the launcher, the
# show (--start) and tweak mode (-d) each open a window, of which a
# screenshot is kept beside the zip (windows-launcher.png, windows-show.png,
# windows-tweak.png) and must not be blank; a short export writes a video.
#   check_zip.sh ZIP
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
zip=$(realpath "$1")
shots=$(dirname "$zip")
work=$(mktemp -d)
export WINEPREFIX=$work/prefix WINEDEBUG=-all
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
unzip -q "$zip" -d "$work"
cd "$work/rv3"
grep -q "GNU GENERAL PUBLIC LICENSE" LICENSE.txt || { echo "the zip carries no LICENSE.txt"; exit 1; }

version=$("$here/wine_run.sh" rv3.exe --version | tr -d '\r')
echo "$version"
for library in "SDL 2." "Dear ImGui 1." "libsndfile-1." "libpng 1." "libepoxy 1." "libavformat " "libavcodec " \
  "libswscale " "libswresample " "zlib 1." "ogg " "vorbis " "flac " "opus " "x264 " "vpx " "aubio " "fonts: "; do
  grep -qF "$library" <<<"$version" || { echo "rv3 --version does not name $library"; exit 1; }
done

# A screenshot of the whole display after SECONDS, checked for more than one
# colour.
screenshot() {
  sleep "$1"
  xwd -silent -root | python3 "$here/../xwd_to_png.py" >"$2"
  python3 - "$2" <<'PY'
import sys, zlib
data = open(sys.argv[1], "rb").read()
pos, idat = 8, b""
while pos < len(data):
    n = int.from_bytes(data[pos:pos + 4], "big")
    if data[pos + 4:pos + 8] == b"IDAT": idat += data[pos + 8:pos + 8 + n]
    pos += 12 + n
if len(set(zlib.decompress(idat)[:2000000])) < 8: sys.exit(f"{sys.argv[1]}: the screen is blank")
PY
  echo "screenshot: $2"
}

unset RV3_BATCH SDL_VIDEODRIVER SDL_AUDIODRIVER
export SDL_AUDIODRIVER=dummy  # Wine finds no sound device here
"$here/wine_run.sh" rv3.exe >"$work/launcher.log" 2>&1 &
screenshot 15 "$shots/windows-launcher.png"
wineserver -k 2>/dev/null || true
wait 2>/dev/null || true
"$here/wine_run.sh" rv3.exe --start --windowed 640x480 >"$work/show.log" 2>&1 &
screenshot 20 "$shots/windows-show.png"
wineserver -k 2>/dev/null || true
wait 2>/dev/null || true
"$here/wine_run.sh" rv3.exe -d >"$work/tweak.log" 2>&1 &
screenshot 20 "$shots/windows-tweak.png"
wineserver -k 2>/dev/null || true
wait 2>/dev/null || true
grep -q "music beat grid" debug.txt || { echo "tweak mode did not log the music's beat grid:"; cat debug.txt; exit 1; }

RV3_BATCH=1 "$here/wine_run.sh" rv3.exe --export 0 show.mp4 --size 320x240 --fps 10 --to 1000 >"$work/export.log" 2>&1 ||
  { cat "$work/export.log"; exit 1; }
[ -s show.mp4 ] || { echo "the export wrote no video"; exit 1; }
echo "export: show.mp4, $(stat -c %s show.mp4) bytes"
