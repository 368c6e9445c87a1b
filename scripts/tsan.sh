#!/usr/bin/env bash
# Builds the validation framework's tests with ThreadSanitizer and runs them:
# their runs start worker, test and timer threads that share the object tree.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}
targets=(tvkcore_tests tvkcore_variant_tests tvkapi_tests)
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVORN_TSAN=ON -DVORN_TESTS=ON
cmake --build build/tsan -j "$jobs" --target "${targets[@]}"
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
for target in "${targets[@]}"; do
  "build/tsan/bin/$target"
done
