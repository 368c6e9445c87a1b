#!/usr/bin/env bash
# Installs what is needed, checks the sources' format, and builds and runs every test in two
# builds: a Debug build with AddressSanitizer and UndefinedBehaviorSanitizer (build/test), whose
# test programs run their tests in a random order (scripts/shuffle.sh), and a Release build as
# a user makes it (build/test-release), which also compiles the benchmarks, under CTest.
# Then the threaded programs' suites with ThreadSanitizer (scripts/tsan.sh). The benchmarks
# are run by hand from a Release build (HACKING.md, "Tests and benchmarks").
#
# Tests wait for windows, timers and programs they start, and leave cores idle: while one
# build's tests run, the next build compiles at a lower priority and takes only what the tests
# leave. The output of a step that runs beside another is shown when it ends.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)
# With a compiler cache an unchanged source is not compiled again; paths are
# taken relative to the checkout, so any clone at the same place shares it.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
logs=$(mktemp -d)
# A step left running when another fails ends with the command.
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$logs"' EXIT

# beside <name> <command...>: starts the command in the background, its output kept in a log.
beside() {
  local name=$1
  shift
  "$@" >"$logs/$name.log" 2>&1 &
  echo $! >"$logs/$name.pid"
}

# joined <name>: waits for a command started by beside, shows its output and returns its status.
joined() {
  local status=0
  wait "$(cat "$logs/$1.pid")" || status=$?
  cat "$logs/$1.log"
  return $status
}

# configure <folder> <cmake options...>: a build with the tests, and a folder for the tests'
# temporary files, apart from other runs on the same machine.
configure() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja -DVORN_TESTS=ON "$@" \
    -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache
  mkdir -p "$dir/tmp"
}

# Under the sanitizers each test program runs as one process, its tests twice over in a
# random order: a process per test would spend most of the time starting sanitized programs.
# Line tables are all a sanitizer report needs (-g1): a fifth less compile time.
beside format bash scripts/format.sh --check
beside release-configure configure build/test-release -DCMAKE_BUILD_TYPE=Release -DVORN_BENCH=ON
configure build/test -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
  -DCMAKE_C_FLAGS_DEBUG=-g1 -DVORN_SANITIZE=ON -DVORN_BENCH=OFF
joined format
joined release-configure
cmake --build build/test -j "$jobs"

beside shuffled env TMPDIR="$PWD/build/test/tmp" JOBS="$jobs" bash scripts/shuffle.sh build/test
nice -n 10 cmake --build build/test-release -j "$jobs"
joined shuffled

# In the Release build CTest runs each test alone, in a process of its own.
beside release-tests env TMPDIR="$PWD/build/test-release/tmp" \
  ctest --test-dir build/test-release --output-on-failure -j "$jobs"
nice -n 10 bash scripts/tsan.sh build
joined release-tests
bash scripts/tsan.sh run
