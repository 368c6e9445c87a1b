#!/usr/bin/env bash
# Runs every test program of a build twice over, its tests in a random order, so that a test
# that leans on what an earlier one left behind fails. Each program runs in the folder CTest
# runs it in. Usage: shuffle.sh [build folder] [seed]; without a seed it draws one and prints
# it, so that a failing order can be repeated.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build/test}" && pwd)
seed=${2:-$((RANDOM % 99999 + 1))}
echo "Test programs shuffled with seed $seed"
jobs=${JOBS:-$(nproc)}
export LSAN_OPTIONS="suppressions=$PWD/cmake/lsan.supp"
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

run() {
  local dir=$1 name=$2
  if ! (cd "$dir" && "$build/bin/$name" --gtest_shuffle --gtest_repeat=2 \
    --gtest_random_seed="$seed" --gtest_brief=1) >"$logs/$name.log" 2>&1; then
    echo "$name failed shuffled:"
    grep -E 'Randomizing|FAILED|Failure|ERROR' "$logs/$name.log" | head -40 || true
    touch "$logs/failed"
  fi
}

while IFS= read -r include; do
  name=$(basename "$include")
  name=${name%\[1\]_include.cmake}
  [ -x "$build/bin/$name" ] || continue
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
  run "$(dirname "$include")" "$name" &
done < <(find "$build" -name '*\[1\]_include.cmake' | sort)
wait
[ ! -e "$logs/failed" ]
