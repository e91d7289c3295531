#!/usr/bin/env bash
# Runs both fuzz targets for a fixed time each (seconds, default 60) on their seed corpora.
# Usage: fuzz/run.sh <build-dir> [seconds]
set -euo pipefail
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="$1"; seconds="${2:-60}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export LSAN_OPTIONS="suppressions=$HERE/lsan.supp"
for t in template expression; do
  mkdir -p "$work/$t"
  "$build/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$work/" \
    "$work/$t" "$HERE/corpus/$t"
done
