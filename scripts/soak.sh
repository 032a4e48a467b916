#!/usr/bin/env bash
# A long unattended run: plays a bundled show looping, headless (SDL's
# offscreen video, music on the disk audio driver), samples the process every
# few seconds and prints a table. Fails when, after the first loop, resident
# memory grows by more than 5 %, the live device objects, open files or
# threads rise above their highest value during the first loop, or the log
# grows by more than its restart lines.
#   scripts/soak.sh MINUTES [SEQUENCE]     (SEQUENCE 0 by default)
# Uses ./build/rv3 (building it first when it is missing, as
# scripts/lib/build_rv3.sh does), or $RV3_BINARY.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/status_line.sh
minutes=${1:?usage: scripts/soak.sh MINUTES [SEQUENCE]}
seq=${2:-0}
interval=${SOAK_INTERVAL:-$([ "$minutes" -le 2 ] && echo 3 || echo 5)}
log_per_loop=200 # bytes: the lines a restart writes, with room to spare

rv3=${RV3_BINARY:-$PWD/build/rv3}
if [ ! -x "$rv3" ]; then
  RV3_BUILD=build source scripts/lib/build_rv3.sh
fi

# The show runs in a scratch copy, so that its log stays out of the checkout.
work=$(mktemp -d)
cp -r data "$work/"
cleanup() {
  [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

(cd "$work" && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null \
  exec "$rv3" --start --seq "$seq" --windowed 640x480 --music on --loop --batch 2>"$work/stderr") &
pid=$!

printf '%8s %6s %10s %8s %6s %8s %9s %5s\n' time loop "rss (kB)" objects files threads "log (B)" check
end=$(($(date +%s) + minutes * 60))
start=$(date +%s)
loop=1 last_running=0 failed=0
rss_base="" objects_max=0 files_max=0 threads_max=0 log_base=0 loop_base=0
sleep 2
while [ "$(date +%s)" -lt "$end" ]; do
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "soak: rv3 ended by itself:"; tail -n 20 "$work/stderr"; exit 1
  fi
  status=$(status_line "$pid" "$work/stderr")  # running time and live objects
  running=$(sed -n 's/.*running time \([0-9]*\) ms.*/\1/p' <<<"$status")
  objects=$(sed -n 's/.*live device objects \([0-9]*\).*/\1/p' <<<"$status")
  rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status")
  threads=$(awk '/^Threads:/ {print $2}' "/proc/$pid/status")
  files=$(find "/proc/$pid/fd" -mindepth 1 | wc -l)
  logsize=$(stat -c %s "$work/debug.txt" 2>/dev/null || echo 0)
  [ -n "$running" ] && [ "$running" -lt "$last_running" ] && loop=$((loop + 1))
  last_running=${running:-$last_running}
  check=ok
  if [ "$loop" -eq 1 ]; then
    check=first
    ((objects > objects_max)) && objects_max=$objects
    ((files > files_max)) && files_max=$files
    ((threads > threads_max)) && threads_max=$threads
  else
    if [ -z "$rss_base" ]; then rss_base=$rss log_base=$logsize loop_base=$loop; fi
    if ((rss * 100 > rss_base * 105)); then check="RSS+5%"; fi
    if ((objects > objects_max)); then check=objects; fi
    if ((files > files_max)); then check=files; fi
    if ((threads > threads_max)); then check=threads; fi
    if ((logsize > log_base + (loop - loop_base + 1) * log_per_loop)); then check=log; fi
    if [ "$check" != ok ]; then failed=1; fi
  fi
  printf '%7ss %6s %10s %8s %6s %8s %9s %5s\n' "$(($(date +%s) - start))" "$loop" "$rss" "$objects" \
    "$files" "$threads" "$logsize" "$check"
  sleep "$interval"
done

if [ "$loop" -lt 2 ]; then
  echo "soak: the show did not loop within $minutes min; nothing to compare (take a shorter sequence)"
  exit 1
fi
if [ "$failed" -ne 0 ]; then
  echo "soak: FAILED: a figure grew after the first loop (see the check column)"
  exit 1
fi
echo "soak: $loop loops in $minutes min; memory and counts flat after the first loop"
