#!/usr/bin/env bash
# Builds the libraries the Windows program links, from Debian's source
# packages, with the mingw-w64 cross compiler. Each library goes into a folder
# of its own in the cache, named by its Debian version, and is built only when
# that folder is missing; the sources come through a private APT
# configuration (scripts/lib/debian_source.sh), so the machine's own sources
# and state stay as they are; when the archive lacks a version's files, the
# next older version is built.
# At the end the cache holds env.sh, which the callers source to find them:
# PKG_CONFIG_LIBDIR, RV3_WINDOWS_PREFIXES, RV3_IMGUI_SOURCE and
# RV3_WINDOWS_LICENCES.
#   RV3_WINDOWS_CACHE  the cache folder (default ~/.cache/rv3/windows)
#   RV3_JOBS           parallel compile jobs (default: the number of cores)
set -euo pipefail

cache=${RV3_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/rv3/windows}
jobs=${RV3_JOBS:-$(nproc)}
host=x86_64-w64-mingw32
here=$(cd "$(dirname "$0")" && pwd)
toolchain=$here/../../cmake/mingw-w64-x86_64.cmake
# Raised when the recipes below change, so that the cached builds are
# redone; a library whose own recipe changed has its number in recipes.
recipe=1
declare -A recipes=([sndfile]=3)

mkdir -p "$cache"
cache=$(cd "$cache" && pwd)
export CC=$host-gcc-posix CXX=$host-g++-posix AR=$host-ar RANLIB=$host-ranlib
export STRIP=$host-strip WINDRES=$host-windres RC=$host-windres NM=$host-nm
# The cross libraries' pkg-config files only: never the machine's own.
export PKG_CONFIG_LIBDIR=/usr/$host/lib/pkgconfig
unset PKG_CONFIG_PATH

log() { echo "[windows libraries] $*"; }
# debian_source_update, debian_source_versions, debian_source_fetch.
source "$here/../lib/debian_source.sh"

# The licence text of a source tree: Debian's copyright file, or upstream's.
licence_of() {
  local f
  for f in debian/copyright COPYING LICENSE LICENSE.txt LICENSE.md COPYING.txt; do
    [ -f "$1/$f" ] && { echo "$1/$f"; return; }
  done
  return 1
}

# ---- One library: find its version, reuse or build it ---------------------
prefixes=()
licences=()
pc_dirs=(/usr/$host/lib/pkgconfig)

# library NAME SOURCE-PACKAGE: sets $prefix to NAME's folder in the cache,
# building it with build_NAME SOURCE-TREE PREFIX when it is not there yet.
library() {
  local name=$1 pkg=$2 version="" v done_file
  local built=.built-${recipes[$name]:-$recipe}
  if debian_source_update; then
    for v in $(debian_source_versions "$pkg"); do
      if [ -f "$cache/$name-${v//:/_}/$built" ]; then version=$v; break; fi
      version=$v
      local src=$cache/sources/$name-${v//:/_}
      rm -rf "$src"
      mkdir -p "$cache/sources"
      log "$name $v: fetching the source package $pkg"
      if debian_source_fetch "$pkg" "$v" "$src"; then break; fi
      log "$name $v: not in the archive; trying an older version"
      version=""
    done
  fi
  if [ -z "$version" ]; then
    # No lists (see $debian_source_apt/update.log) or no fetchable version:
    # the newest build already cached.
    done_file=$(ls -d "$cache/$name"-*/$built 2>/dev/null | sort -V | tail -n 1 || true)
    [ -n "$done_file" ] || { log "$name: no source package and nothing cached"; exit 1; }
    prefix=$(dirname "$done_file")
  else
    prefix=$cache/$name-${version//:/_}
  fi
  if [ ! -f "$prefix/$built" ]; then
    local src=$cache/sources/$name-${version//:/_} started=$SECONDS
    rm -rf "$prefix" "$src/_build"
    mkdir -p "$prefix/share/licences"
    log "$name $version: building"
    (cd "$src" && "build_$name" "$src" "$prefix") >"$cache/$name.log" 2>&1 ||
      { tail -n 40 "$cache/$name.log"; log "$name: the build failed (log: $cache/$name.log)"; exit 1; }
    cp "$(licence_of "$src")" "$prefix/share/licences/$name.txt"
    echo "$version" >"$prefix/$built"
    rm -rf "$src"
    log "$name $version: built in $((SECONDS - started)) s"
  else
    log "$name: cached in $prefix"
  fi
  prefixes+=("$prefix")
  licences+=("$prefix/share/licences/$name.txt")
  pc_dirs+=("$prefix/lib/pkgconfig")
  PKG_CONFIG_LIBDIR=$(IFS=:; echo "${pc_dirs[*]}")
}


cmake_static() {
  local src=$1 prefix=$2
  shift 2
  local prefix_path
  prefix_path=$(IFS=';'; echo "${prefixes[*]:-}")
  cmake -S "$src" -B _build -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix_path" -DCMAKE_FIND_ROOT_PATH="/usr/$host;$prefix_path" \
    -DCMAKE_CROSSCOMPILING_EMULATOR= -DBUILD_SHARED_LIBS=OFF "$@"
  cmake --build _build -j"$jobs"
  cmake --install _build
}

# An autotools build that finds the libraries before it in the cache.
configure_static() {
  local prefix=$1 p
  shift
  for p in "${prefixes[@]}"; do
    CPPFLAGS="${CPPFLAGS:-} -I$p/include"
    LDFLAGS="${LDFLAGS:-} -L$p/lib"
  done
  CPPFLAGS=$CPPFLAGS LDFLAGS=$LDFLAGS ./configure --host=$host --prefix="$prefix" --enable-static --disable-shared "$@"
  make -j"$jobs"
  make install
}

# ---- The recipes ----------------------------------------------------------
build_sdl2() {
  cmake_static "$1" "$2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
}

build_epoxy() {
  cat >cross.txt <<EOF
[binaries]
c = '$CC'
cpp = '$CXX'
ar = '$AR'
strip = '$STRIP'
windres = '$WINDRES'
pkgconfig = 'pkg-config'
[host_machine]
system = 'windows'
cpu_family = 'x86_64'
cpu = 'x86_64'
endian = 'little'
EOF
  meson setup _build --cross-file cross.txt --prefix="$2" --libdir=lib --buildtype=release \
    -Ddefault_library=static -Dglx=no -Degl=no -Dx11=false -Dtests=false -Ddocs=false
  ninja -C _build -j"$jobs" install
}

build_ogg() { configure_static "$2"; }

build_vorbis() { configure_static "$2" --disable-docs --disable-examples --disable-oggtest; }

build_flac() {
  cmake_static "$1" "$2" -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF -DBUILD_DOCS=OFF \
    -DBUILD_CXXLIBS=OFF -DINSTALL_MANPAGES=OFF -DWITH_OGG=ON -DWITH_FORTIFY_SOURCE=OFF -DWITH_STACK_PROTECTOR=OFF
}

build_opus() {
  CFLAGS="-O2 -D_FORTIFY_SOURCE=0" configure_static "$2" --disable-doc --disable-extra-programs \
    --disable-stack-protector
}

# MP3 music: mpg123 decodes, LAME encodes (the tests write MP3 files).
build_mpg123() { configure_static "$2" --with-default-audio=dummy --with-audio=dummy --disable-modules; }

build_lame() { configure_static "$2" --disable-frontend --disable-decoder --disable-gtktest; }

build_sndfile() {
  cmake_static "$1" "$2" -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF -DENABLE_CPACK=OFF \
    -DENABLE_EXTERNAL_LIBS=ON -DENABLE_MPEG=ON -DINSTALL_MANPAGES=OFF \
    -DCMAKE_C_FLAGS="-DFLAC__NO_DLL -DMPG123_STATIC"
  # LAME has no pkg-config file: the static link needs its folder named.
  local lame
  for lame in "${prefixes[@]}"; do [[ $lame == */lame-* ]] && break; done
  sed -i "s|^Libs.private: -lmp3lame|Libs.private: -L$lame/lib -lmp3lame|" "$2/lib/pkgconfig/sndfile.pc"
}

build_png() {
  CPPFLAGS="-I/usr/$host/include" LDFLAGS="-L/usr/$host/lib" configure_static "$2"
}

build_x264() {
  ./configure --host=$host --cross-prefix=$host- --prefix="$2" --enable-static --disable-cli --disable-opencl
  make -j"$jobs"
  make install
}

build_vpx() {
  CROSS=$host- ./configure --target=x86_64-win64-gcc --prefix="$2" --as=nasm --enable-static --disable-shared \
    --disable-examples --disable-tools --disable-docs --disable-unit-tests --disable-vp8 \
    --disable-vp9-decoder --enable-vp9-encoder
  make -j"$jobs"
  make install
}

# Only what the export writes (H.264 and AAC in MP4, QuickTime and Matroska;
# VP9 and Opus in WebM) and what its tests read back.
build_ffmpeg() {
  ./configure --prefix="$2" --target-os=mingw32 --arch=x86_64 --cross-prefix=$host- --cc="$CC" --cxx="$CXX" \
    --pkg-config=pkg-config --pkg-config-flags=--static --enable-static --disable-shared \
    --disable-programs --disable-doc --disable-network --disable-avdevice --disable-avfilter \
    --disable-autodetect --enable-w32threads --disable-mediafoundation --disable-schannel \
    --disable-everything --enable-gpl --enable-libx264 --enable-libvpx --enable-libopus \
    --enable-encoder=libx264,libvpx_vp9,libopus,aac \
    --enable-decoder=h264,vp9,opus,aac \
    --enable-muxer=mp4,mov,matroska,webm \
    --enable-demuxer=mov,matroska,concat \
    --enable-parser=h264,vp9,opus,aac \
    --enable-bsf=aac_adtstoasc,vp9_superframe,h264_mp4toannexb,extract_extradata \
    --enable-protocol=file --enable-swscale --enable-swresample
  make -j"$jobs"
  make install
}

# aubio builds with waf, which cross-builds poorly: its C sources are compiled
# with a small CMake project instead, with its own FFT (no FFTW) and no file
# reading (rv3 hands it samples).
build_aubio() {
  cat >config.h <<'EOF'
#define HAVE_STDLIB_H 1
#define HAVE_STDIO_H 1
#define HAVE_MATH_H 1
#define HAVE_STRING_H 1
#define HAVE_ERRNO_H 1
#define HAVE_LIMITS_H 1
#define HAVE_STDARG_H 1
#define HAVE_C99_VARARGS_MACROS 1
#define HAVE_WIN_HACKS 1
EOF
  cat >CMakeLists.txt <<'EOF'
cmake_minimum_required(VERSION 3.16)
project(aubio C)
file(GLOB_RECURSE sources src/*.c)
list(FILTER sources EXCLUDE REGEX "/src/io/")
add_library(aubio STATIC ${sources})
target_include_directories(aubio PRIVATE ${CMAKE_SOURCE_DIR} src)
target_compile_definitions(aubio PRIVATE HAVE_CONFIG_H)
install(TARGETS aubio ARCHIVE DESTINATION lib)
install(DIRECTORY src/ DESTINATION include/aubio FILES_MATCHING PATTERN "*.h")
EOF
  cmake_static "$1" "$2"
  local version
  version=$(sed -n 's/^AUBIO_MAJOR_VERSION *= *\([0-9]*\).*/\1/p' VERSION).$(sed -n 's/^AUBIO_MINOR_VERSION *= *\([0-9]*\).*/\1/p' VERSION).$(sed -n 's/^AUBIO_PATCH_VERSION *= *\([0-9]*\).*/\1/p' VERSION)
  mkdir -p "$2/lib/pkgconfig"
  cat >"$2/lib/pkgconfig/aubio.pc" <<EOF
prefix=$2
Name: aubio
Description: audio labelling library
Version: $version
Libs: -L\${prefix}/lib -laubio
Cflags: -I\${prefix}/include
EOF
}

# Dear ImGui is compiled into the program from its sources: nothing to build.
build_imgui() {
  mkdir -p "$2/src"
  cp -r "$1"/*.cpp "$1"/*.h "$1/backends" "$2/src/"
}

# ---- In the order the program needs them ---------------------------------
started=$SECONDS
debian_source_update ||
  log "cannot read the source package lists (see $debian_source_apt/update.log); using the cache as it is"
library sdl2 libsdl2
library epoxy libepoxy
library ogg libogg
library vorbis libvorbis
library flac flac
library opus opus
library mpg123 mpg123
library lame lame
library sndfile libsndfile
library png libpng1.6
library aubio aubio
library imgui imgui
imgui_source=$prefix/src
library x264 x264
library vpx libvpx
library ffmpeg ffmpeg

# zlib is Debian's own mingw-w64 package.
licences+=(/usr/share/doc/libz-mingw-w64-dev/copyright)

cat >"$cache/env.sh" <<EOF
export PKG_CONFIG_LIBDIR="$PKG_CONFIG_LIBDIR"
export RV3_WINDOWS_PREFIXES="$(IFS=';'; echo "${prefixes[*]}")"
export RV3_IMGUI_SOURCE="$imgui_source"
export RV3_WINDOWS_LICENCES="$(IFS=';'; echo "${licences[*]}")"
EOF
log "all libraries ready in $((SECONDS - started)) s ($cache)"
