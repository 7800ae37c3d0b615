#!/usr/bin/env bash
# Builds the fuzz targets with clang++ and libFuzzer into build-fuzz/ and runs
# each for a few seconds (FUZZ_SECONDS, 10 by default), all at once. The seed
# inputs are tests/fuzz/corpus/<target>/; what a run learns stays in
# build-fuzz/corpus/. A crash fails the run and leaves its input in
# build-fuzz/artifacts/, to become a case of the unit tests.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-10}"
bash scripts/build.sh fuzz
mkdir -p build-fuzz/artifacts
pids=()
names=()
for src in tests/fuzz/fuzz_*.cpp; do
  target=$(basename "$src" .cpp)
  corpus=build-fuzz/corpus/$target
  mkdir -p "$corpus"
  seeds=tests/fuzz/corpus/$target
  [ -d "$seeds" ] && cp -n "$seeds"/* "$corpus"/ 2>/dev/null || true
  "build-fuzz/$target" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=1024 \
    -artifact_prefix="build-fuzz/artifacts/$target-" -print_final_stats=0 "$corpus" \
    >"build-fuzz/$target.log" 2>&1 &
  pids+=("$!")
  names+=("$target")
done
failed=0
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then
    echo "${names[$i]}: $(grep -Eo 'Done [0-9]+ runs in [0-9]+ second' "build-fuzz/${names[$i]}.log" | tail -1)"
  else
    echo "${names[$i]}: FAILED, see build-fuzz/${names[$i]}.log" >&2
    tail -40 "build-fuzz/${names[$i]}.log" >&2
    failed=1
  fi
done
exit "$failed"
