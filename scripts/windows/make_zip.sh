#!/usr/bin/env bash
# Packs BUILD/rv3-windows.zip from a Windows build: rv3.exe (static, no DLLs
# beside it), the bundled show, the launcher's fonts, README.txt, rv3's
# LICENSE.txt (the GNU GPL, version 3) and the licences of every library
# inside (from their Debian source packages).
#   make_zip.sh BUILD   (RV3_WINDOWS_LICENCES from the libraries' env.sh)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build-win}
stage=$build/zip/rv3
rm -rf "$build/zip" "$build/rv3-windows.zip"
mkdir -p "$stage/fonts" "$stage/licences"
x86_64-w64-mingw32-strip -o "$stage/rv3.exe" "$build/rv3.exe"
cp -r data "$stage/data"
# The launcher's and the tweak window's faces where Windows lacks Verdana,
# Times New Roman and Lucida Console.
cp /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf \
  /usr/share/fonts/truetype/liberation/LiberationSerif-BoldItalic.ttf "$stage/fonts/"
cp /usr/share/doc/fonts-dejavu-core/copyright "$stage/licences/fonts-dejavu.txt"
cp /usr/share/doc/fonts-liberation/copyright "$stage/licences/fonts-liberation.txt"
IFS=';' read -r -a licences <<<"${RV3_WINDOWS_LICENCES:-}"
for f in "${licences[@]}"; do
  case $f in
    */libz-mingw-w64-dev/*) cp "$f" "$stage/licences/zlib.txt" ;;
    *) cp "$f" "$stage/licences/" ;;
  esac
done
for f in /usr/share/doc/mingw-w64-common/copyright /usr/share/doc/gcc-mingw-w64-base/copyright; do
  [ -f "$f" ] && cp "$f" "$stage/licences/$(basename "$(dirname "$f")").txt"
done
sed 's/$/\r/' packaging/windows/README.txt >"$stage/README.txt"
sed 's/$/\r/' LICENSE >"$stage/LICENSE.txt"
(cd "$build/zip" && zip -qr9 ../rv3-windows.zip rv3)
echo "$build/rv3-windows.zip: $(du -h "$build/rv3-windows.zip" | cut -f1)"
