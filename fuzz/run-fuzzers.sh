#!/usr/bin/env bash
# Runs the fuzz targets of a build, each for SECONDS on a copy of its seed corpus, several at once.
#   fuzz/run-fuzzers.sh BUILD_DIR SECONDS [TARGET...]      (default: every fuzz_* program)
# FUZZ_PARALLEL (default: the smaller of the core count and 8) targets run at a time. The corpus copy,
# the crash artifacts and one log per target go to BUILD_DIR/fuzz-run/. Exits 1 when any target
# found a crash, a hang, a leak or a sanitizer report (the log and the artifact are named).
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
seconds=$2
shift 2
bin="$build/fuzz"
run="$build/fuzz-run"
parallel=${FUZZ_PARALLEL:-$(( $(nproc) < 8 ? $(nproc) : 8 ))}
if [ $# -gt 0 ]; then
  targets=("$@")
else
  mapfile -t targets < <(cd "$bin" && ls fuzz_* | sort)
fi
mkdir -p "$run"

fuzz_one() {
  local t=$1
  mkdir -p "$run/corpus/$t" "$run/artifacts/$t"
  if [ -d "fuzz/corpus/$t" ]; then
    cp -n fuzz/corpus/"$t"/* "$run/corpus/$t/" 2>/dev/null || true
  fi
  # Per-target libFuzzer flags: the targets that serve on a thread check leaks at exit only (every
  # input allocates on the server thread, so the per-input check would scan the heap each time).
  local flags=()
  if [ -f "fuzz/flags/$t.flags" ]; then
    read -r -a flags <"fuzz/flags/$t.flags"
  fi
  if ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1} \
     "$bin/$t" "$run/corpus/$t" "${flags[@]}" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=4096 \
       -print_final_stats=1 -artifact_prefix="$run/artifacts/$t/" >"$run/$t.log" 2>&1; then
    echo "ok    $t: $(grep -E '^#[0-9]+.*(DONE|pulse)' "$run/$t.log" | tail -n 1)"
  else
    echo "FAIL  $t: see $run/$t.log and $run/artifacts/$t/"
    return 1
  fi
}
export -f fuzz_one
export bin run seconds

status=0
printf '%s\n' "${targets[@]}" | xargs -P "$parallel" -I{} bash -c 'fuzz_one {}' || status=1
exit $status
