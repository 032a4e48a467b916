# Sourced by the scripts that run the program: brings rv3 up to date in
# $build (default build, or RV3_BUILD). A new build folder is configured
# from the preset of the test command's normal build, so the two share it
# without rebuilding each other's work; a folder already configured (a
# developer's debug build, say) keeps its own. Sets $rv3 to the program's
# absolute path.
build=${RV3_BUILD:-build}
if [ ! -f "$build/CMakeCache.txt" ]; then
  source scripts/lib/ccache.sh
  cmake --preset normal -B "$build" >/dev/null
fi
cmake --build "$build" -j"$(nproc)" --target rv3
rv3=$PWD/$build/rv3
