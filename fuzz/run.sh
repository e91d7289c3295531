#!/usr/bin/env bash
# Runs every fuzz target for a fixed time each (seconds, default 60) on its seed corpus, as many at a
# time as the machine has processors (FUZZ_JOBS to change it). What the fuzzers learn goes to a scratch
# corpus that is thrown away; an input that crashes, hangs or trips a sanitizer is kept in
# <build-dir>/fuzz-artifacts/<target>/ (the log names the file), and the script then fails. Each target
# says how many inputs it ran; one that fails shows the end of its log.
# Usage: fuzz/run.sh <build-dir> [seconds]
set -euo pipefail
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="$(cd "$1" && pwd)"; seconds="${2:-60}"
jobs_at_once="${FUZZ_JOBS:-$(nproc)}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export LSAN_OPTIONS="suppressions=$HERE/lsan.supp"
targets=(template expression inifile namedparams)

fuzz_one() {
  local t="$1" rc=0
  mkdir -p "$work/$t" "$build/fuzz-artifacts/$t"
  "$build/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$build/fuzz-artifacts/$t/" "$work/$t" "$HERE/corpus/$t" >"$work/$t.log" 2>&1 || rc=$?
  echo "$rc" >"$work/$t.status"
}

for t in "${targets[@]}"; do
  while (($(jobs -rp | wc -l) >= jobs_at_once)); do wait -n || true; done
  fuzz_one "$t" &
done
wait

status=0
for t in "${targets[@]}"; do
  rc="$(cat "$work/$t.status")"
  if [ "$rc" = 0 ]; then
    echo "fuzz_$t: $(grep -E '^Done [0-9]+ runs' "$work/$t.log" | tail -n 1)"
  else
    status="$rc"
    tail -n 80 "$work/$t.log" >&2
    echo "fuzz_$t failed; its input is kept in $build/fuzz-artifacts/$t/" >&2
  fi
done
exit "$status"
