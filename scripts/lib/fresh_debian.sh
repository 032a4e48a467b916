# Sourced by the scripts that try rv3 on a clean Debian 12: makes a fresh
# root from a minimal bookworm made once by debootstrap (kept in
# RV3_CLEAN_ROOT, default /var/tmp/rv3-bookworm), with /proc, /dev and the
# host's name service, removed again when the script ends. Needs root and
# Debian's mirror. Sets $root; `inside CMD...` runs a command in it.

clean=${RV3_CLEAN_ROOT:-/var/tmp/rv3-bookworm}
command -v debootstrap >/dev/null || apt-get install -y -qq debootstrap
if [ ! -x "$clean/usr/bin/apt-get" ]; then
  echo "making a minimal Debian 12 in $clean"
  debootstrap --variant=minbase bookworm "$clean" http://deb.debian.org/debian >/dev/null
fi

root=$(mktemp -d /var/tmp/rv3-fresh-debian.XXXXXX)
remove_fresh_root() {
  umount "$root/dev" "$root/proc" 2>/dev/null || true
  rm -rf "$root"
}
trap remove_fresh_root EXIT
cp -a "$clean/." "$root/"
mount -t proc proc "$root/proc"
mount --bind /dev "$root/dev"
cp /etc/resolv.conf "$root/etc/resolv.conf"
# A network that vouches for itself with a certificate authority of its own
# (a proxy's) does so for every machine on it: the fresh root trusts what the
# host trusts, as the machine's own set-up would, and keeps the variables that
# point programs (node's npm among them) at that trust.
if [ -d /usr/local/share/ca-certificates ]; then
  mkdir -p "$root/usr/local/share/ca-certificates"
  cp -a /usr/local/share/ca-certificates/. "$root/usr/local/share/ca-certificates/"
fi
trust=()
for name in NODE_EXTRA_CA_CERTS SSL_CERT_FILE SSL_CERT_DIR CURL_CA_BUNDLE GIT_SSL_CAINFO; do
  [ -n "${!name:-}" ] && trust+=("$name=${!name}")
done

inside() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root "${trust[@]}" "$@"; }
