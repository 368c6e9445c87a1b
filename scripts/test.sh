#!/usr/bin/env bash
# Installs what is needed, checks the sources' format, builds the tests and the
# benchmarks once, with AddressSanitizer and UndefinedBehaviorSanitizer, and runs
# every test. The benchmarks are only compiled here; they are run by hand from a
# Release build (HACKING.md, "Tests and benchmarks").
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/format.sh --check
jobs=$(nproc)
# With a compiler cache an unchanged source is not compiled again; paths are
# taken relative to the checkout, so any clone at the same place shares it.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
# Line tables are all a sanitizer report needs (-g1): a fifth less compile time.
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
  -DCMAKE_C_FLAGS_DEBUG=-g1 -DVORN_SANITIZE=ON -DVORN_TESTS=ON -DVORN_BENCH=ON \
  -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache
cmake --build build/test -j "$jobs"
# Temporary files of the tests stay in this checkout, apart from other runs
# on the same machine.
export TMPDIR="$PWD/build/test/tmp"
mkdir -p "$TMPDIR"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build/test --output-on-failure -j "$jobs"
JOBS=$jobs bash scripts/shuffle.sh build/test
bash scripts/tsan.sh
