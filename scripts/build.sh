#!/usr/bin/env bash
# Builds Norvane into build/, or with "sanitize" into build-san/ (Debug, ASan
# and UBSan), or with "clang" into build-clang/ (Release with clang++).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
case "${1:-}" in
  sanitize) dir=build-san; extra=(-DNORVAN_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug) ;;
  clang) dir=build-clang; extra=(-DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Release) ;;
  *) dir=build; extra=() ;;
esac
cmake -S . -B "$dir" -G Ninja "${extra[@]}" >/dev/null
cmake --build "$dir" -j"$(nproc)"
