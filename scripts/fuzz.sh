#!/usr/bin/env bash
# Runs every fuzz target of a build for a fixed time, as many at once as
# there are cores, each starting from its committed corpus
# (fuzz/corpus/<target>). New inputs go to a scratch folder; a crash, leak
# or sanitizer report fails the run and leaves the input under
# fuzz/findings/, to be added to the corpus with a regression test.
#   scripts/fuzz.sh BUILD_DIR [SECONDS_PER_TARGET]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: scripts/fuzz.sh BUILD_DIR [SECONDS_PER_TARGET]}
seconds=${2:-20}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p fuzz/findings
# One target per core at a time; each writes its own log, read in order at
# the end.
run_target() {
  local name=$1 corpus=$2
  local target="$build/fuzz/$name"
  mkdir -p "$scratch/$name"
  if "$target" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="fuzz/findings/$name-" \
      "$scratch/$name" "$corpus" > "$scratch/$name.log" 2>&1; then
    echo ok > "$scratch/$name.result"
  else
    echo failed > "$scratch/$name.result"
  fi
}
names=()
for corpus in fuzz/corpus/*/; do
  name=$(basename "$corpus")
  [ -x "$build/fuzz/$name" ] || { echo "fuzz: $build/fuzz/$name is missing (configure with -DRV3_FUZZ=ON and clang)"; exit 1; }
  while [ "$(jobs -rp | wc -l)" -ge "$(nproc)" ]; do wait -n; done
  run_target "$name" "$corpus" &
  names+=("$name")
done
wait
failed=0
for name in "${names[@]}"; do
  if [ "$(cat "$scratch/$name.result")" = ok ]; then
    echo "fuzz: $name ran ${seconds} s, $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$scratch/$name.log" | grep -o '[0-9]*$') inputs, no finding"
  else
    echo "fuzz: $name FAILED; the input is in fuzz/findings/:"
    tail -n 40 "$scratch/$name.log"
    failed=1
  fi
done
rmdir fuzz/findings 2>/dev/null || true
exit "$failed"
