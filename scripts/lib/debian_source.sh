# Sourced by the scripts that build libraries for other targets from Debian's
# source packages. apt-get source runs through a private apt set-up of its
# own, so that the machine's sources and lists stay as they are.

rv3_cache=${XDG_CACHE_HOME:-$HOME/.cache}/rv3

# debian_source_fetch PACKAGE=VERSION FOLDER NAME: unpacks the source package
# into FOLDER/NAME (FOLDER exists and is empty).
debian_source_fetch() {
  local apt=$rv3_cache/apt
  mkdir -p "$apt/lists/partial" "$apt/archives/partial" "$apt/cache"
  cat >"$apt/sources.list" <<SOURCES
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main
SOURCES
  cat >"$apt/apt.conf" <<CONF
Dir::Etc::SourceList "$apt/sources.list";
Dir::Etc::SourceParts "/nonexistent";
Dir::State::Lists "$apt/lists";
Dir::Cache "$apt/cache";
Dir::Cache::archives "$apt/archives";
APT::Sandbox::User "$(id -un)";
CONF
  APT_CONFIG=$apt/apt.conf apt-get -qq update
  (cd "$2" && APT_CONFIG=$apt/apt.conf apt-get -qq source --download-only "$1" >/dev/null)
  # The uploader's key is not on this machine; apt has checked the files' hashes.
  (cd "$2" && dpkg-source -q -x ./*.dsc "$3" 2>&1 >/dev/null | grep -v '^gpgv:' >&2 || true)
}
