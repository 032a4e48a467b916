#!/usr/bin/env bash
# Builds rv3's Debian package, unpacks it into a scratch root and runs the
# installed program from there, from an empty folder: --version, then one
# frame and one second of video of the installed show (no data/ in the working folder, so rv3 must
# find share/rv3 and write its log under the user's state folder), and a web
# site of it with the packaged web player (share/rv3/web, which
# scripts/build_web.sh builds into build-web/ first).
# The package is left in the build folder (default build-package; set
# RV3_PACKAGE_BUILD to use another).
set -euo pipefail
cd "$(dirname "$0")/.."
root_dir=$PWD
bash scripts/setup.sh --package
bash scripts/build_web.sh
build=${RV3_PACKAGE_BUILD:-build-package}

if [ -n "${RV3_PACKAGE_BUILD:-}" ]; then
  # A build folder of the caller's (the test command's normal build), taken
  # as it is configured; it must install under /usr, as the package does.
  prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
  if [ "$prefix" != /usr ]; then
    echo "package: $build installs under '$prefix', not /usr (configure it with cmake --preset normal)" >&2
    exit 1
  fi
else
  source scripts/lib/ccache.sh
  cmake --preset package -B "$build" >/dev/null
fi
cmake --build "$build" -j"$(nproc)" --target rv3 rv3_man
rm -f "$build"/rv3_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/rv3_*.deb)
echo "package: $deb"
dpkg-deb --field "$deb" Package Version Depends

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
dpkg-deb -x "$deb" "$scratch/root"
for f in usr/bin/rv3 usr/share/rv3/data/sceneseq0.txt usr/share/applications/rv3.desktop \
         usr/share/icons/hicolor/scalable/apps/rv3.svg usr/share/man/man1/rv3.1.gz usr/share/doc/rv3/copyright \
         usr/share/rv3/web/index.html usr/share/rv3/web/rv3.js usr/share/rv3/web/rv3.wasm; do
  test -s "$scratch/root/$f" || { echo "missing from the package: $f" >&2; exit 1; }
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$scratch/root/usr/share/applications/rv3.desktop"
fi
zcat "$scratch/root/usr/share/man/man1/rv3.1.gz" | grep -q -- "--render-frame N T FILE.png"

mkdir "$scratch/work" "$scratch/home"
cd "$scratch/work"
run() {
  env -u XDG_STATE_HOME HOME="$scratch/home" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=disk \
    SDL_DISKAUDIOFILE=/dev/null RV3_BATCH=1 "$scratch/root/usr/bin/rv3" "$@"
}
run --version
run --render-frame 0 1000 frame.png --size 320x240
test -s frame.png
run --export 0 one.mp4 --to 1000 --size 320x240 2>/dev/null
test -s one.mp4
log="$scratch/home/.local/state/rv3/debug-export.txt"  # the export's own log
grep -qx "data folder: $scratch/root/usr/share/rv3/data (the installed show)" <(tr -d '\r' <"$log")
grep -qx "log file: $log" <(tr -d '\r' <"$log")
test ! -e debug.txt
run --web 0 site >/dev/null
for f in index.html rv3.js rv3.wasm show/manifest.json show/data/sceneseq0.txt; do
  test -s "site/$f" || { echo "missing from the site rv3 --web wrote: $f" >&2; exit 1; }
done
echo "installed rv3 ran from $scratch/root: --version, a frame and a second of video of the installed show (log: state folder), a web site of it"
cd "$root_dir"
