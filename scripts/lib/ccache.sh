# Sourced by the scripts that configure a build folder: compiles through
# ccache where it is installed (scripts/setup.sh installs it), so that a
# build folder made anew, and the web and Windows builds, reuse earlier
# compiles. CMake takes these when it configures a folder for the first time;
# a launcher the caller set already is kept.
if command -v ccache >/dev/null; then
  export CMAKE_C_COMPILER_LAUNCHER=${CMAKE_C_COMPILER_LAUNCHER:-ccache}
  export CMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER:-ccache}
fi
