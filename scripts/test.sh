#!/usr/bin/env bash
# Builds Norvane and runs every test, then once more in the Release builds
# with g++ and clang++, and once more under AddressSanitizer and
# UndefinedBehaviorSanitizer; the fuzz targets run for a few seconds each.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="$(nproc)"
bash scripts/build.sh
(cd build && ctest --output-on-failure -j"$jobs")
for kind in release clang; do
  bash scripts/build.sh "$kind"
  (cd "build-$kind" && ctest --output-on-failure -j"$jobs")
done
bash scripts/fuzz.sh
bash scripts/build.sh sanitize
(cd build-san && UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j"$jobs")
