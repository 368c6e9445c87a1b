#!/usr/bin/env bash
# Installs what is needed, builds everything in Release and runs the main program
# (the PCI-X GUI on a simulated card) once it is part of the build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORN_TESTS=OFF -DVORN_BENCH=ON
cmake --build build/release
if [ -x build/release/bin/vornx ]; then
  exec build/release/bin/vornx "$@"
fi
echo "Built everything in build/release."
