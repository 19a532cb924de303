#!/usr/bin/env bash
# Runs every benchmark program that the build produced.
set -euo pipefail
build_dir="${1:-build}"
found=0
for b in "$build_dir"/bench/bench_*; do
  [ -x "$b" ] || continue
  found=1
  echo "== $(basename "$b")"
  "$b" --benchmark_min_time=0.2
done
if [ "$found" -eq 0 ]; then
  echo "bench: no benchmark programs built yet"
fi
