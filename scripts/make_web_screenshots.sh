#!/usr/bin/env bash
# Makes the README's pictures of the web player again (docs/images/web_start.png
# and web_player.png): build-web/ (scripts/build_web.sh) served on 127.0.0.1
# and shown in headless Chromium, WebGL2 on Mesa's llvmpipe (as
# tests/web/browser_test.js opens it).
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build-web/index.html ] || { echo "make_web_screenshots: no build-web/ (bash scripts/build_web.sh)" >&2; exit 1; }
bash scripts/setup.sh --web
source tests/web/node_modules.sh
node scripts/make_web_screenshots.js build-web "${RV3_CHROMIUM:-/usr/lib/chromium/chromium}" docs/images
