#!/usr/bin/env bash
# Formats the C and C++ sources of the checkout with its .clang-format. With --check it changes
# nothing and fails, naming the places, when a source differs from the format.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=(-i)
[ "${1:-}" = "--check" ] && mode=(--dry-run --Werror)
git ls-files -z '*.cpp' '*.h' '*.hpp' '*.c' | xargs -0 clang-format "${mode[@]}"
