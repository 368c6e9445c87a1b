#!/usr/bin/env bash
# Installs what is needed, checks the sources' format, and builds and runs every test twice:
# in a Debug build with AddressSanitizer and UndefinedBehaviorSanitizer (build/test), and in a
# Release build as a user makes it (build/test-release), which also compiles the benchmarks.
# The sanitizer build's test programs also run in a random order (scripts/shuffle.sh).
# Then the threaded programs' suites with ThreadSanitizer (scripts/tsan.sh). The benchmarks
# are run by hand from a Release build (HACKING.md, "Tests and benchmarks").
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/format.sh --check
jobs=$(nproc)
# With a compiler cache an unchanged source is not compiled again; paths are
# taken relative to the checkout, so any clone at the same place shares it.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# suite <build folder> <cmake options...>: configures, builds and runs every test there.
suite() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja -DVORN_TESTS=ON "$@" \
    -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache
  cmake --build "$dir" -j "$jobs"
  # Temporary files of the tests stay in the build folder, apart from other runs on the
  # same machine.
  mkdir -p "$dir/tmp"
  TMPDIR="$PWD/$dir/tmp" ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}

# Line tables are all a sanitizer report needs (-g1): a fifth less compile time.
suite build/test -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1 \
  -DVORN_SANITIZE=ON -DVORN_BENCH=OFF
TMPDIR="$PWD/build/test/tmp" JOBS=$jobs bash scripts/shuffle.sh build/test
suite build/test-release -DCMAKE_BUILD_TYPE=Release -DVORN_BENCH=ON
bash scripts/tsan.sh
