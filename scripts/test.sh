#!/usr/bin/env bash
# Installs what is needed, checks the sources' format, and builds and runs every test in two
# builds: a Debug build with AddressSanitizer and UndefinedBehaviorSanitizer (build/test), whose
# test programs run their tests in a random order (scripts/shuffle.sh), and a Release build as
# a user makes it (build/test-release), which also compiles the benchmarks, under CTest.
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

# build <folder> <cmake options...>: configures and builds everything there, with a folder for
# the tests' temporary files, apart from other runs on the same machine.
build() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja -DVORN_TESTS=ON "$@" \
    -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache
  cmake --build "$dir" -j "$jobs"
  mkdir -p "$dir/tmp"
}

# Under the sanitizers each test program runs as one process, its tests twice over in a
# random order: a process per test would spend most of the time starting sanitized programs.
# Line tables are all a sanitizer report needs (-g1): a fifth less compile time.
build build/test -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1 \
  -DVORN_SANITIZE=ON -DVORN_BENCH=OFF
TMPDIR="$PWD/build/test/tmp" JOBS=$jobs bash scripts/shuffle.sh build/test
# In the Release build CTest runs each test alone, in a process of its own.
build build/test-release -DCMAKE_BUILD_TYPE=Release -DVORN_BENCH=ON
TMPDIR="$PWD/build/test-release/tmp" ctest --test-dir build/test-release --output-on-failure \
  -j "$jobs"
bash scripts/tsan.sh
