# Sourced by scripts/web_bench.sh: Google Benchmark for WebAssembly, built
# from the source of Debian's benchmark package into a cache outside the
# checkout, once per version, the way scripts/lib/web_sdl2.sh builds SDL2.
# Sets $benchmark_prefix (include/benchmark, lib/libbenchmark.a).

source "$(dirname "${BASH_SOURCE[0]}")/debian_source.sh"
benchmark_version=$(dpkg-query -W -f='${Version}' libbenchmark-dev 2>/dev/null || true)
benchmark_version=${benchmark_version:-1.7.1-1}
benchmark_prefix=$rv3_cache/web-benchmark-${benchmark_version//[^A-Za-z0-9.+-]/_}

web_benchmark_build() {
  [ -f "$benchmark_prefix/lib/libbenchmark.a" ] && return 0
  echo "building Google Benchmark $benchmark_version for WebAssembly into $benchmark_prefix (once)"
  local work
  work=$(mktemp -d)
  debian_source_update || { echo "cannot read Debian's source lists (see $debian_source_apt/update.log)" >&2; return 1; }
  debian_source_fetch benchmark "$benchmark_version" "$work/benchmark"
  local src=$work/benchmark objects=$work/objects
  mkdir -p "$objects"
  # The library's own main is left out: each benchmark program has its own.
  find "$src/src" -name '*.cc' ! -name benchmark_main.cc -printf '%f\n' |
    xargs -P 2 -I{} em++ -c "$src/src/{}" -o "$objects/{}.o" -std=c++17 -O2 -w -msimd128 -mbulk-memory \
      -DBENCHMARK_STATIC_DEFINE -DHAVE_STD_REGEX -DHAVE_STEADY_CLOCK -I"$src/include" -I"$src/src"
  mkdir -p "$work/prefix/lib" "$work/prefix/include"
  emar rcs "$work/prefix/lib/libbenchmark.a" "$objects"/*.o
  cp -r "$src/include/benchmark" "$work/prefix/include/"
  mkdir -p "$rv3_cache"
  rm -rf "$benchmark_prefix"
  mv "$work/prefix" "$benchmark_prefix"
  rm -rf "$work"
}
