#!/usr/bin/env bash
# Runs every fuzz target for a fixed time each (seconds, default 60) on its seed corpus. What the
# fuzzers learn goes to a scratch corpus that is thrown away; an input that crashes, hangs or trips a
# sanitizer is kept in <build-dir>/fuzz-artifacts/<target>/ (the log names the file), and the script
# then fails.
# Usage: fuzz/run.sh <build-dir> [seconds]
set -euo pipefail
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="$(cd "$1" && pwd)"; seconds="${2:-60}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export LSAN_OPTIONS="suppressions=$HERE/lsan.supp"
status=0
for t in template expression inifile namedparams; do
  mkdir -p "$work/$t" "$build/fuzz-artifacts/$t"
  "$build/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$build/fuzz-artifacts/$t/" "$work/$t" "$HERE/corpus/$t" || {
    status=$?
    echo "fuzz_$t failed; its input is kept in $build/fuzz-artifacts/$t/" >&2
  }
done
exit "$status"
