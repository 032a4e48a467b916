#!/usr/bin/env bash
# Installs rv3's Debian package with apt on a clean Debian 12 and plays the
# installed show there: a fresh minimal bookworm (scripts/lib/fresh_debian.sh),
# the package installed with `apt-get install ./rv3_*.deb` so that apt
# must find every dependency the package declares, then, from an empty folder
# without a display or sound card: --version, one frame and one second of
# video. Needs root and Debian's mirror.
#
#   sudo bash scripts/check_clean_install.sh [build/rv3_*.deb]
set -euo pipefail
cd "$(dirname "$0")/.."
deb=${1:-}
if [ -z "$deb" ]; then
  bash scripts/package.sh
  deb=$(ls build-package/rv3_*.deb)
fi
source scripts/lib/fresh_debian.sh
cp "$deb" "$root/tmp/"

inside apt-get update -qq
inside env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "/tmp/$(basename "$deb")" \
  >/dev/null
echo "installed with apt: $(inside dpkg-query -W -f='${Package} ${Version}' rv3)"

inside sh -ec '
  mkdir -p /tmp/work && cd /tmp/work
  export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null RV3_BATCH=1
  rv3 --version
  rv3 --render-frame 0 20000 frame.png --size 320x240
  rv3 --export 0 one.mp4 --from 20000 --to 21000 --size 320x240 2>export.err
  tail -n 1 export.err
  test -s frame.png && test -s one.mp4
  grep -q "data folder: /usr/share/rv3/data (the installed show)" /root/.local/state/rv3/debug-export.txt
'
echo "the package installs with apt on a clean Debian 12 and plays the installed show from there"
