#!/usr/bin/env bash
# Installs what is needed, builds everything in Release and runs vornx on the demo set-up: a
# simulated PCI-X card online on USB port 0. Without a display it runs the batch mode instead
# (one performance measurement, its report written to a file) and says where the report is.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORN_TESTS=OFF -DVORN_BENCH=ON
cmake --build build/release
# The program writes its host settings back when it ends, so it runs on a copy of the demo.
demo=build/release/demo
mkdir -p "$demo"
cp gui/pcix/demo/vornx.ini gui/pcix/demo/demo.vrn gui/pcix/demo/cards.sim "$demo/"
cd "$demo"
export CARDAPIX_SIM=cards.sim
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  report="$PWD/performance_report.txt"
  QT_QPA_PLATFORM=offscreen ../bin/vornx -p vornx.ini -b "$report" demo.vrn
  echo "No display: vornx ran one performance measurement on the simulated card."
  echo "The report is in $report"
else
  exec ../bin/vornx -p vornx.ini demo.vrn
fi
