#!/usr/bin/env bash
# Builds the threaded programs' tests with ThreadSanitizer and runs them: the
# validation framework's runs start worker, test and timer threads that share
# the object tree; the USB driver's requests complete on worker threads; perf's
# measurement cycle and progress run on threads of their own.
# Usage: tsan.sh [build|run]; without a step it builds and then runs.
set -euo pipefail
cd "$(dirname "$0")/.."
step=${1:-all}
jobs=${JOBS:-$(nproc)}
# perf's program takes longest: it starts first.
targets=(perf_tests tvkcore_tests tvkcore_variant_tests tvkpcix_tests tvkpci_tests tvkapi_tests
  usbport_tests usbstack_tests perfmodel_tests)
if [ "$step" != run ]; then
  # The same compiler cache and line tables as the test build (scripts/test.sh).
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
  cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
    -DCMAKE_C_FLAGS_DEBUG=-g1 -DVORN_TSAN=ON -DVORN_TESTS=ON \
    -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache
  cmake --build build/tsan -j "$jobs" --target "${targets[@]}"
fi
[ "$step" = build ] && exit 0
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/cmake/tsan.supp"
export QT_QPA_PLATFORM=offscreen
# Temporary files of the tests stay in the build folder, as in scripts/test.sh.
export TMPDIR="$PWD/build/tsan/tmp"
mkdir -p "$TMPDIR"
# The programs run side by side, each one's output shown when it ends.
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
run() {
  if "build/tsan/bin/$1" >"$logs/$1.log" 2>&1; then
    echo "$1: $(grep -E '^\[  PASSED  \]' "$logs/$1.log")"
  else
    cat "$logs/$1.log"
    echo "$1 failed under ThreadSanitizer"
    touch "$logs/failed"
  fi
}
for target in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
  run "$target" &
done
wait
[ ! -e "$logs/failed" ]
