#!/usr/bin/env bash
# Builds Norvane and runs every test, then once more in a Release build with
# clang++, and once more under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="$(nproc)"
bash scripts/build.sh
(cd build && ctest --output-on-failure -j"$jobs")
bash scripts/build.sh clang
(cd build-clang && ctest --output-on-failure -j"$jobs")
bash scripts/build.sh sanitize
(cd build-san && UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j"$jobs")
