#!/usr/bin/env bash
# Installs rv3's Debian package with apt on a clean Debian 12 and plays the
# installed show there: a minimal bookworm made by debootstrap (kept in
# RV3_CLEAN_ROOT, default /var/tmp/rv3-bookworm, and copied afresh for every
# run), the package installed with `apt-get install ./rv3_*.deb` so that apt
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
command -v debootstrap >/dev/null || apt-get install -y -qq debootstrap

clean=${RV3_CLEAN_ROOT:-/var/tmp/rv3-bookworm}
if [ ! -x "$clean/usr/bin/apt-get" ]; then
  echo "making a minimal Debian 12 in $clean"
  debootstrap --variant=minbase bookworm "$clean" http://deb.debian.org/debian >/dev/null
fi

root=$(mktemp -d /var/tmp/rv3-clean-install.XXXXXX)
cleanup() {
  umount "$root/dev" "$root/proc" 2>/dev/null || true
  rm -rf "$root"
}
trap cleanup EXIT
cp -a "$clean/." "$root/"
mount -t proc proc "$root/proc"
mount --bind /dev "$root/dev"
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" "$root/tmp/"

inside() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root "$@"; }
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
  grep -q "data folder: /usr/share/rv3/data (the installed show)" /root/.local/state/rv3/debug.txt
'
echo "the package installs with apt on a clean Debian 12 and plays the installed show from there"
