#!/usr/bin/env bash
# Builds the benchmarks, generates the large database once (200,000 documents, 50,000 products,
# 20,000 clients) and runs every benchmark on it. Extra arguments go to each benchmark program.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$ROOT/scripts/setup.sh"
DB="${VESTREL_BENCH_DB:-$BUILD_DIR/bench/norvo-bench.fdb}"
if [ ! -f "$DB" ]; then
  mkdir -p "$(dirname "$DB")"
  echo "Generating the benchmark database at $DB"
  time "$ROOT/tools/make-norvo-db.sh" "$DB" bench
fi
export VESTREL_BENCH_DB="$DB" QT_QPA_PLATFORM=offscreen
for b in "$BUILD_DIR"/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" "$@"
done
