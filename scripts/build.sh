#!/usr/bin/env bash
# Builds Norvane into build/ (or build-san/ with "sanitize").
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
if [ "${1:-}" = "sanitize" ]; then
  dir=build-san; extra=(-DNORVAN_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
else
  dir=build; extra=()
fi
cmake -S . -B "$dir" -G Ninja "${extra[@]}" >/dev/null
cmake --build "$dir" -j"$(nproc)"
