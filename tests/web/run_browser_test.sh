#!/usr/bin/env bash
# One browser check of the web player (tests/web/browser_test.js), as ctest
# runs it:
#   run_browser_test.sh CHECK SOURCE_DIR RV3_BINARY OUT_DIR
# It plays the player of SOURCE_DIR/build-web (scripts/build_web.sh) in
# Debian's Chromium. Without Chromium or a built player the check is skipped
# (exit status 77) with the reason, except where RV3_WEB_TESTS_REQUIRED=1
# (scripts/test.sh, so CI): there it fails.
set -euo pipefail
check=$1 source=$2 rv3=$3 out=$4

missing() {
  if [ "${RV3_WEB_TESTS_REQUIRED:-}" = 1 ]; then
    echo "FAILED: $1" >&2
    exit 1
  fi
  echo "SKIPPED: $1"
  exit 77
}

chromium=${RV3_CHROMIUM:-}
for candidate in /usr/lib/chromium/chromium "$(command -v chromium || true)"; do
  if [ -z "$chromium" ] && [ -n "$candidate" ] && [ -x "$candidate" ]; then chromium=$candidate; fi
done
[ -n "$chromium" ] || missing "no Chromium to run the browser tests in (bash scripts/setup.sh --web installs it)"
[ -f "$source/build-web/index.html" ] ||
  missing "no web player in $source/build-web (bash scripts/build_web.sh builds it)"
command -v node >/dev/null || missing "no node (bash scripts/setup.sh --web installs it)"

source "$(dirname "$0")/node_modules.sh"
exec node "$(dirname "$0")/browser_test.js" "$check" --source "$source" --rv3 "$rv3" \
  --player "$source/build-web" --out "$out" --chromium "$chromium"
