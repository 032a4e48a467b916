#!/usr/bin/env bash
# Installs every Debian package that building, running and testing rv3 needs.
# Safe to run again: apt-get skips what is already there. With --screenshots,
# --package, --review (make_contact_sheet.sh), --music (make_music.py),
# --web (build_web.sh and the browser tests) or --windows (build_windows.sh,
# test_windows.sh), also what those scripts need.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git
  # Every build script compiles through ccache (scripts/lib/ccache.sh): a
  # build folder made anew and the web and Windows builds reuse earlier work.
  ccache
  libsdl2-dev libepoxy-dev libsndfile1-dev libimgui-dev libfontconfig-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # The beat tracker that finds the music's tempo and beat grid.
  libaubio-dev
  # OSC, to play a show live from other programs and control surfaces.
  liblo-dev
  libgl1-mesa-dri libegl1 libegl-mesa0 libgles2
  fonts-liberation fonts-dejavu-core
  libpng-dev zlib1g-dev
  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev
  # MIDI controllers and clock through RtMidi on the ALSA sequencer or JACK;
  # the MIDI tests start their own JACK server on its dummy driver.
  librtmidi-dev libjack-jackd2-dev jackd2
  clang libclang-rt-14-dev clang-format python3
  # llvm-symbolizer: the sanitizer runtime names functions in its reports and
  # matches the leak suppressions with it; without it every sanitized program
  # warns on standard error at exit.
  llvm
  # A locale with a decimal comma, under which the number tests check that
  # reading and writing numbers ignores the process locale.
  locales
  # The end-to-end test of the timeline drags an entry with the mouse on a
  # real tweak window: a virtual X display and a tool that moves the pointer.
  xvfb xdotool x11-utils
)

# scripts/make_screenshots.sh also needs a virtual X display and its tools.
if [ "${1:-}" = "--screenshots" ]; then
  packages+=(x11-apps liblo-tools)  # oscsend plays the recorded set of the lane's picture
fi
# scripts/make_contact_sheet.sh puts the sheet together with the ffmpeg tool;
# scripts/record_figures.py decodes an export and the frames it compares with it.
if [ "${1:-}" = "--review" ]; then
  packages+=(ffmpeg)
fi
# scripts/make_music.py synthesises with numpy and encodes with oggenc; ffmpeg's
# ebur128 filter measures the result.
if [ "${1:-}" = "--music" ]; then
  packages+=(python3-numpy vorbis-tools ffmpeg)
fi
# scripts/package.sh builds with Ninja (the package preset) and checks the
# desktop entry; CPack finds the shared libraries the program needs with
# dpkg-shlibdeps, which it runs only where `file` is.
if [ "${1:-}" = "--package" ]; then
  packages+=(ninja-build desktop-file-utils dpkg-dev file)
fi

# scripts/build_web.sh builds the browser's player with Emscripten, decodes
# the music with stb_vorbis, and unpacks SDL2's Debian source with dpkg-source.
# The browser tests (tests/web) drive Debian's Chromium from node with
# puppeteer-core, which npm installs (tests/web/node_modules.sh).
if [ "${1:-}" = "--web" ]; then
  packages+=(emscripten libstb-dev dpkg-dev chromium nodejs)
  # A node that brings its own npm (NodeSource's) conflicts with Debian's npm.
  command -v npm >/dev/null || packages+=(npm)
fi

# scripts/build_windows.sh cross-builds with mingw-w64's posix-thread GCC; the
# libraries come from Debian's source packages (dpkg-source unpacks them) and
# build with meson, nasm and autotools; scripts/test_windows.sh runs the
# result under Wine on a virtual X display (screenshots with xwd), compares
# its videos with the ffmpeg tool, and the zip is packed with zip.
if [ "${1:-}" = "--windows" ]; then
  packages+=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools
    libz-mingw-w64-dev dpkg-dev meson ninja-build nasm autoconf automake libtool
    wine wine64 xvfb x11-apps zip unzip ffmpeg)
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  echo "installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The decimal-comma locale itself, generated once.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  echo "generating the de_DE.UTF-8 locale"
  "${sudo_cmd[@]}" localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
