#!/usr/bin/env bash
# Builds the browser's player into build-web/: index.html (the page), rv3.js
# and rv3.wasm (the player), and show/ with the bundled show's data folder and
# its manifest.json. Serve the folder (python3 -m http.server -d build-web)
# and open it. Offline after the first run: SDL2 is built once from Debian's
# source into ~/.cache/rv3 (scripts/lib/web_sdl2.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh --web
# Debian's emscripten finds its JavaScript modules here.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
source scripts/lib/web_sdl2.sh
web_sdl2_build

source scripts/lib/ccache.sh
cmake --preset web -DRV3_WEB_SDL2_PREFIX="$sdl2_prefix" >/dev/null
cmake --build build-web-cmake -j2 --target rv3_web

# The folder is put together beside build-web/ and then takes its place.
next=$(mktemp -d build-web.next.XXXXXX)
chmod 755 "$next"  # mktemp makes it private; a web server must read it
trap 'rm -rf "$next"' EXIT
cp web/index.html "$next/"
cp build-web-cmake/rv3.js build-web-cmake/rv3.wasm "$next/"
mkdir -p "$next/show"
cp -r data "$next/show/"
python3 - "$next/show" <<'PY'
import json, os, sys
show = sys.argv[1]
files = []
for folder, _, names in os.walk(os.path.join(show, "data")):
    for name in names:
        path = os.path.join(folder, name)
        files.append({"name": os.path.relpath(path, show).replace(os.sep, "/"), "size": os.path.getsize(path)})
files.sort(key=lambda f: f["name"])
with open(os.path.join(show, "manifest.json"), "w") as out:
    json.dump({"format": 1, "sequence": 0, "files": files}, out, indent=1)
    out.write("\n")
PY
rm -rf build-web
mv "$next" build-web
trap - EXIT
echo "build-web/ is ready: python3 -m http.server -d build-web 8000, then open http://127.0.0.1:8000/"
