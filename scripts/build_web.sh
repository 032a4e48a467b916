#!/usr/bin/env bash
# Builds the browser's player into build-web/: index.html (the page), rv3.js
# and rv3.wasm (the player), and show/ with the bundled show's data folder and
# its manifest.json. Serve the folder (python3 -m http.server -d build-web)
# and open it. Offline after the first run: SDL2 is built once from Debian's
# source into ~/.cache/rv3 (scripts/lib/web_sdl2.sh).
#
# One build of a checkout at a time: emcc writes rv3.wasm in place and
# rv3.js at the end, so two links of one build folder at once can leave a
# rv3.js that does not fit rv3.wasm (the second link minifies the import
# names of a module the first has minified already, and keeps its rv3.js's
# long names), and both exit 0. The player written is checked to load.
set -euo pipefail
cd "$(dirname "$0")/.."

mkdir -p build-web-cmake
exec 9>build-web-cmake/build.lock
if ! flock -n 9; then
  echo "build_web: another build of this checkout's web player is running; waiting for it" >&2
  flock 9
fi

bash scripts/setup.sh --web
# Debian's emscripten finds its JavaScript modules here.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
source scripts/lib/web_sdl2.sh
web_sdl2_build

source scripts/lib/ccache.sh
cmake --preset web -DRV3_WEB_SDL2_PREFIX="$sdl2_prefix" >/dev/null
cmake --build build-web-cmake -j2 --target rv3_web rv3_web_manifest

# The folder is put together beside build-web/ and then takes its place.
next=$(mktemp -d build-web.next.XXXXXX)
chmod 755 "$next"  # mktemp makes it private; a web server must read it
trap 'rm -rf "$next"' EXIT
cp web/index.html "$next/"
cp build-web-cmake/rv3.js build-web-cmake/rv3.wasm "$next/"
node scripts/lib/web_player_loads.js "$next"
mkdir -p "$next/show"
cp -r data "$next/show/"
node build-web-cmake/rv3_web_manifest.js "$next/show"
rm -rf build-web
mv "$next" build-web
trap - EXIT
echo "build-web/ is ready: python3 -m http.server -d build-web 8000, then open http://127.0.0.1:8000/"
