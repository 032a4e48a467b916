#!/usr/bin/env bash
# Makes the pictures of README.md and docs/AUTHORING.md again, from the real
# program: the launcher, the tweak window beside the show, its timeline and
# its key help under a virtual X display (Xvfb), the tweak window played
# live (MIDI box, beat box; --live: this picture alone), a set recorded over
# OSC as a lane on its timeline (--lane: this picture alone), frames of the bundled
# show with --render-frame, and the before/after frames of the authoring
# example. Pictures go to docs/images/.
# RV3_BUILD names the build folder (default build).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --screenshots
source scripts/lib/build_rv3.sh
images=$PWD/docs/images
mkdir -p "$images"
work=$(mktemp -d)

display=:${RV3_SCREENSHOT_DISPLAY:-97}
Xvfb "$display" -screen 0 2100x1100x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
started=()
cleanup() {
  for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export DISPLAY=$display SDL_AUDIODRIVER=dummy RV3_BATCH=1
unset SDL_VIDEODRIVER
for _ in $(seq 50); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.1; done

# The geometry WxH+X+Y of the first top-level window whose line in the
# window tree matches the pattern (and not the second one, when given).
geometry() {
  xwininfo -root -tree 2>/dev/null | awk -v p="$1" -v q="${2:-^$}" '$0 ~ p && $0 !~ q && / [0-9]+x[0-9]+\+/ {
    for (i = 1; i <= NF; i++) if ($i ~ /^[0-9]+x[0-9]+\+-?[0-9]+\+-?[0-9]+$/) { print $i; exit } }'
}
wait_for() {
  for _ in $(seq 100); do [ -n "$(geometry "$1")" ] && return 0; sleep 0.1; done
  echo "no window like $1" >&2
  return 1
}
# Captures the screen region of the given geometries' bounding box.
capture() {
  local out=$1
  shift
  local box
  box=$(printf '%s\n' "$@" | awk -F'[x+]' '
    NR == 1 || $3 < x0 { x0 = $3 } NR == 1 || $4 < y0 { y0 = $4 }
    NR == 1 || $3 + $1 > x1 { x1 = $3 + $1 } NR == 1 || $4 + $2 > y1 { y1 = $4 + $2 }
    END { printf "%dx%d+%d+%d", x1 - x0, y1 - y0, x0, y0 }')
  xwd -silent -root | python3 scripts/xwd_to_png.py "$box" >"$out"
  echo "wrote $out ($box)"
}

# The program runs on a copy of the bundled show, so its log stays out of the
# checkout.
cp -r data "$work/data"
mkdir "$work/author"
cp -r data "$work/author/data"

# Played live: the tweak window with its MIDI box and the beat box's tempo
# source, rv3 reading MIDI from a JACK server of this script's own on JACK's
# dummy driver (no sound card needed). `make_screenshots.sh --live` makes this
# picture alone.
live_picture() {
  JACK_DEFAULT_SERVER=rv3-screenshots JACK_NO_AUDIO_RESERVATION=1 \
    jackd --no-realtime -n rv3-screenshots -d dummy -r 48000 -p 256 >/dev/null 2>&1 &
  started+=($!)
  sleep 2
  (cd "$work" && JACK_DEFAULT_SERVER=rv3-screenshots exec "$rv3" -d --midi) &
  started+=($!)
  wait_for 'tweak control'
  sleep 6
  # The MIDI box is at the foot of the right-hand column: scrolled into sight.
  eval "$(xdotool getwindowgeometry --shell "$(xdotool search --name 'tweak control' | head -1)")"
  xdotool mousemove $((X + 600)) $((Y + 60)) sleep 0.3 click --repeat 12 5
  sleep 1
  capture "$images/play_live.png" "$(geometry 'tweak control')"
  kill "${started[-1]}"
  wait "${started[-1]}" 2>/dev/null || true
  kill "${started[-2]}"
  wait "${started[-2]}" 2>/dev/null || true
}
# The recording's lane: a short set played over OSC and recorded
# (/rv3/record), then one event selected on the timeline with the pointer
# over it. `make_screenshots.sh --lane` makes this picture alone.
lane_picture() {
  local port=9137
  rm -f "$work"/data/sceneseq0.live*.txt
  (cd "$work" && RV3_LOG_TIMELINE_LAYOUT=1 exec "$rv3" -d --osc "$port") &
  started+=($!)
  wait_for 'tweak control'
  sleep 4
  send() { oscsend 127.0.0.1 "$port" "$@"; }
  send /rv3/record i 1
  sleep 0.5
  for value in 40 120 220 90 160; do
    send /rv3/param if 0 "$value"
    sleep 1.2
  done
  send /rv3/morph ii 3 4
  sleep 2.5
  send /rv3/preset i 5
  sleep 0.8
  send /rv3/param if 0 250
  sleep 0.5
  send /rv3/record i 0
  sleep 1.5
  # The second event's tick: the whole show (90 s) across the ruler's width.
  local ms
  ms=$(awk 'done && NF { n++ } n == 2 { print $1; exit } /^-----/ { done = 1 }' \
    "$work/data/sceneseq0.live.txt" | tr -d '\r')
  read -r ruler_left ruler_width recorded_top < <(grep -a 'timeline layout:' "$work/debug.txt" | tail -1 |
    awk '{ for (i = 1; i <= NF; i++) { if ($i == "ruler") r = $(i + 1) " " $(i + 3); if ($i == "recorded") t = $(i + 2) } print r, t }')
  eval "$(xdotool getwindowgeometry --shell "$(xdotool search --name 'tweak control' | head -1)")"
  local x=$((X + ruler_left + ms * ruler_width / 90000)) y=$((Y + recorded_top + 10))
  xdotool mousemove "$x" "$y" sleep 0.5 click 1 sleep 0.3 mousemove "$x" "$((y + 1))"
  sleep 1.5
  local tweak
  tweak=$(geometry 'tweak control')
  capture "$images/recording_lane.png" "$(echo "$tweak" | awk -F'[x+]' '{ printf "%dx%d+%d+%d", $1, 260, $3, $4 + $2 - 260 }')"
  kill "${started[-1]}"
  wait "${started[-1]}" 2>/dev/null || true
}
if [ "${1:-}" = "--lane" ]; then
  lane_picture
  echo "picture in $images/recording_lane.png"
  exit 0
fi
live_picture
if [ "${1:-}" = "--live" ]; then
  echo "picture in $images/play_live.png"
  exit 0
fi

# The launcher, as a viewer meets it.
(cd "$work" && exec "$rv3") &
started+=($!)
wait_for '"rv3"'
sleep 2
capture "$images/launcher.png" "$(geometry '"rv3"')"
kill "${started[-1]}"
wait "${started[-1]}" 2>/dev/null || true

# Tweak mode: the show and the tweak window beside it, 6 s into the show.
# The program logs where its timeline's parts lie (RV3_LOG_TIMELINE_LAYOUT).
(cd "$work" && RV3_LOG_TIMELINE_LAYOUT=1 exec "$rv3" -d) &
started+=($!)
wait_for 'tweak control'
sleep 6
capture "$images/tweak_mode.png" "$(geometry '"rv3"' 'tweak control')" "$(geometry 'tweak control')"
# The timeline alone, the bottom of the tweak window, with an entry added at
# 40 s (a click on the ruler there, then Insert), so that the edited entry's
# preset, start and end boxes show.
tweak=$(geometry 'tweak control')
eval "$(xdotool getwindowgeometry --shell "$(xdotool search --name 'tweak control' | head -1)")"
read -r ruler_left ruler_top < <(grep -a 'timeline layout:' "$work/debug.txt" | tail -1 |
  awk '{ for (i = 1; i <= NF; i++) if ($i == "ruler") print $(i + 1), $(i + 2) }')
xdotool mousemove $((X + ruler_left + 300)) $((Y + ruler_top + 11)) sleep 0.5 click 1 sleep 0.5 key Insert
sleep 1.5
capture "$images/timeline.png" "$(echo "$tweak" | awk -F'[x+]' '{ printf "%dx%d+%d+%d", $1, 240, $3, $4 + $2 - 240 }')"
# The key help: F1 on the tweak window (the keyboard goes where the pointer is).
xdotool key F1
sleep 1
capture "$images/key_help.png" "$tweak"
kill "${started[-1]}"
wait "${started[-1]}" 2>/dev/null || true

# Frames of the bundled show.
"$rv3" --data "$work" --render-frame 0 64000 "$images/show.png" --size 640x480 2>/dev/null
"$rv3" --data "$work" --render-frame 0 10000 "$images/show_10s.png" --size 640x480 2>/dev/null

# docs/AUTHORING.md's example: the red of the clear colour of data/scene0.txt
# oscillates slower and wider (0,0004 and 40 become 0,0002 and 240); the frame
# at 10 s of the show, before and after, from a copy of the data folder.
"$rv3" --data "$work/author" --render-frame 0 10000 "$images/authoring_before.png" --size 480x360 2>/dev/null
python3 - "$work/author/data/scene0.txt" <<'PY'
import sys
path = sys.argv[1]
lines = open(path, newline="").read().split("\r\n")
at = lines.index("byte clear colour red")
assert lines[at + 3:at + 5] == ["0,0004", "40,0000"], lines[at:at + 5]
lines[at + 3:at + 5] = ["0,0002", "240,0000"]
open(path, "w", newline="").write("\r\n".join(lines))
PY
"$rv3" --data "$work/author" --render-frame 0 10000 "$images/authoring_after.png" --size 480x360 2>/dev/null
echo "pictures in $images"
