# Sourced by scripts/build_web.sh: SDL2 for WebAssembly, built from the
# source of Debian's libsdl2 package into a cache outside the checkout, once
# per SDL version. Emscripten's own SDL port would download at build time;
# this needs only Debian's mirror for the first build, and nothing afterwards. Sets $sdl2_prefix (include/SDL2,
# lib/libSDL2.a).

source "$(dirname "${BASH_SOURCE[0]}")/debian_source.sh"
sdl2_version=$(dpkg-query -W -f='${Version}' libsdl2-dev 2>/dev/null || true)
sdl2_version=${sdl2_version:-2.26.5+dfsg-1}
sdl2_prefix=$rv3_cache/web-sdl2-${sdl2_version//[^A-Za-z0-9.+-]/_}

# The sources of SDL's core and of its Emscripten, dummy and disk backends, as
# Emscripten's own port builds them; the configuration is SDL's own
# SDL_config_emscripten.h.
web_sdl2_sources() {  # $1: SDL's src folder
  ls "$1"/*.c
  local dir
  for dir in atomic audio cpuinfo dynapi events file haptic joystick locale misc power render \
    render/software sensor stdlib thread timer video video/yuv2rgb \
    audio/emscripten audio/disk audio/dummy video/emscripten video/dummy sensor/dummy \
    haptic/dummy joystick/emscripten power/emscripten filesystem/emscripten timer/unix \
    locale/emscripten misc/dummy loadso/dlopen main/dummy thread/generic render/opengles2; do
    ls "$1/$dir"/*.c
  done
}

web_sdl2_build() {
  [ -f "$sdl2_prefix/lib/libSDL2.a" ] && return 0
  echo "building SDL2 $sdl2_version for WebAssembly into $sdl2_prefix (once)"
  local work
  work=$(mktemp -d)
  debian_source_update || { echo "cannot read Debian's source lists (see $debian_source_apt/update.log)" >&2; return 1; }
  debian_source_fetch libsdl2 "$sdl2_version" "$work/sdl2"
  local src=$work/sdl2/src objects=$work/objects
  mkdir -p "$objects"
  web_sdl2_sources "$src" | sed "s|^$src/||" |
    xargs -P 2 -I{} sh -c 'o="$2/$(echo "$1" | tr / _).o"; emcc -c "$3/$1" -o "$o" -I"$3/../include" -O2 -w' \
      _ {} "$objects" "$src"
  mkdir -p "$work/prefix/lib" "$work/prefix/include"
  emar rcs "$work/prefix/lib/libSDL2.a" "$objects"/*.o
  cp -r "$work/sdl2/include" "$work/prefix/include/SDL2"
  mkdir -p "$rv3_cache"
  rm -rf "$sdl2_prefix"
  mv "$work/prefix" "$sdl2_prefix"
  rm -rf "$work"
}
