# Sourced by the scripts that build libraries for other targets (WebAssembly,
# Windows) from Debian's source packages. apt-get source runs through a
# private APT set-up in the cache: deb-src lines for the archives and suites
# of the machine's own deb lines, with lists and state of its own, so that
# the machine's sources and lists stay as they are. Which version to build,
# and where, is left to the caller.

rv3_cache=${XDG_CACHE_HOME:-$HOME/.cache}/rv3
debian_source_apt=$rv3_cache/apt

# Writes the private set-up: deb-src for every enabled deb line of the
# machine (one-line and deb822 forms), with its keyring; Debian's own
# archive when the machine names none.
debian_source_config() {
  local apt=$debian_source_apt
  mkdir -p "$apt"/{state/lists/partial,cache/archives/partial,sources.list.d,preferences.d}
  : >"$apt/state/status"
  python3 - "$apt/sources.list" <<'EOF'
import glob, re, sys
entries = []
def add(uri, suite, comps, key):
    e = (uri, suite, comps, key)
    if e not in entries: entries.append(e)
for f in glob.glob('/etc/apt/sources.list.d/*.sources'):
    for block in open(f).read().split('\n\n'):
        fields = {}
        for line in block.splitlines():
            m = re.match(r'^([A-Za-z-]+):\s*(.*)$', line)
            if m and not line.startswith('#'): fields[m.group(1).lower()] = m.group(2)
        if 'deb' not in fields.get('types', '').split() or fields.get('enabled', 'yes') == 'no': continue
        for uri in fields.get('uris', '').split():
            for suite in fields.get('suites', '').split():
                add(uri, suite, fields.get('components', 'main'), fields.get('signed-by', ''))
for f in ['/etc/apt/sources.list'] + glob.glob('/etc/apt/sources.list.d/*.list'):
    try: lines = open(f).read().splitlines()
    except OSError: continue
    for line in lines:
        m = re.match(r'^deb\s+(\[[^\]]*\]\s+)?(\S+)\s+(\S+)\s+(.*)$', line.strip())
        if not m: continue
        opts = m.group(1) or ''
        key = re.search(r'signed-by=(\S+?)[\s\]]', opts)
        add(m.group(2), m.group(3), m.group(4), key.group(1) if key else '')
if not entries:
    add('http://deb.debian.org/debian', 'bookworm', 'main', '/usr/share/keyrings/debian-archive-keyring.gpg')
with open(sys.argv[1], 'w') as out:
    for uri, suite, comps, key in entries:
        opt = f'[signed-by={key}] ' if key else ''
        out.write(f'deb-src {opt}{uri} {suite} {comps}\n')
EOF
  cat >"$apt/apt.conf" <<EOF
Dir::State "$apt/state";
Dir::State::status "$apt/state/status";
Dir::Cache "$apt/cache";
Dir::Etc::SourceList "$apt/sources.list";
Dir::Etc::SourceParts "$apt/sources.list.d";
Dir::Etc::Preferences "$apt/preferences";
Dir::Etc::PreferencesParts "$apt/preferences.d";
APT::Sandbox::User "$(id -un)";
EOF
}

# debian_source_update: reads the source lists, once per script. False when
# they cannot be read (no network); the reason is in the cache's update.log.
debian_source_ready=""
debian_source_update() {
  if [ -z "$debian_source_ready" ]; then
    mkdir -p "$rv3_cache"
    # One reader of the lists at a time: the Windows libraries may be fetched
    # in the background while the web build fetches its own.
    if (
      flock 9
      debian_source_config
      APT_CONFIG=$debian_source_apt/apt.conf apt-get update -qq >"$debian_source_apt/update.log" 2>&1
    ) 9>"$rv3_cache/apt.lock"; then
      debian_source_ready=yes
    else
      debian_source_ready=no
    fi
  fi
  [ "$debian_source_ready" = yes ]
}

# debian_source_versions PACKAGE: the versions of the source package that the
# lists name, newest first.
debian_source_versions() {
  (flock -s 9 && APT_CONFIG=$debian_source_apt/apt.conf apt-cache showsrc "$1" 2>/dev/null) 9>"$rv3_cache/apt.lock" |
    awk '/^Version:/ {print $2}' | sort -u | sort -rV
}

# debian_source_fetch PACKAGE VERSION DEST: unpacks the source package into
# DEST (a new folder). When the archive lacks some of the package's files (the
# mirror may not have a security revision's Debian tarball or signature), the
# original tarball alone will do. False when not even that could be had.
debian_source_fetch() {
  local pkg=$1 version=$2 dest=$3 work tree="" orig
  mkdir -p "$(dirname "$dest")"
  work=$(mktemp -d "$(dirname "$dest")/fetch.XXXXXX")
  # apt has checked the files' hashes; the uploader's key is not needed.
  if (cd "$work" && flock -s 9 && APT_CONFIG=$debian_source_apt/apt.conf apt-get source -qq "$pkg=$version" >fetch.log 2>&1) \
    9>"$rv3_cache/apt.lock"; then
    tree=$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -n 1)
  else
    orig=$(find "$work" -maxdepth 1 -name '*.orig.tar.*' ! -name '*.asc' | head -n 1)
    if [ -n "$orig" ]; then
      mkdir "$work/orig"
      tar -xf "$orig" -C "$work/orig"
      tree=$(find "$work/orig" -mindepth 1 -maxdepth 1 -type d | head -n 1)
    fi
  fi
  if [ -z "$tree" ]; then
    tail -n 3 "$work/fetch.log" >&2 || true
    rm -rf "$work"
    return 1
  fi
  mv "$tree" "$dest"
  rm -rf "$work"
}
