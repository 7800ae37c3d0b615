#!/usr/bin/env bash
# Builds Norvane into build/ (the default build type), or with "release" into
# build-release/ (Release), "clang" into build-clang/ (Release with clang++),
# "sanitize" into build-san/ (Debug with ASan and UBSan), "fuzz" into
# build-fuzz/ (the fuzz targets only, clang++ with libFuzzer); "target NAME..."
# builds only those targets of build/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
targets=()
case "${1:-}" in
  sanitize) dir=build-san; extra=(-DNORVAN_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug) ;;
  release) dir=build-release; extra=(-DCMAKE_BUILD_TYPE=Release) ;;
  clang) dir=build-clang; extra=(-DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Release) ;;
  fuzz) dir=build-fuzz
    extra=(-DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNORVAN_FUZZ=ON
      -DNORVAN_BENCH=OFF)
    targets=(--target $(for f in tests/fuzz/fuzz_*.cpp; do basename "$f" .cpp; done)) ;;
  target) dir=build; extra=(); shift; targets=(--target "$@") ;;
  *) dir=build; extra=() ;;
esac
cmake -S . -B "$dir" -G Ninja "${extra[@]}" >/dev/null
cmake --build "$dir" -j"$(nproc)" "${targets[@]}"
