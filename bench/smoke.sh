#!/usr/bin/env bash
# Runs one benchmark program once on the small fixture database, so CI sees that it still works: one
# short iteration of each benchmark (VESTREL_BENCH_SMOKE), since no figure of this run is read.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bin="$1"; shift
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
"$ROOT/tests/fixtures/norvo/create-db.sh" "$tmp/norvo.fdb" >/dev/null
VESTREL_BENCH_SMOKE=1 VESTREL_BENCH_DB="$tmp/norvo.fdb" QT_QPA_PLATFORM=offscreen "$bin" --benchmark_min_time=0.001 --benchmark_repetitions=1 "$@"
