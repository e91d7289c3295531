#!/usr/bin/env bash
# Builds Vestrel with AddressSanitizer and UndefinedBehaviorSanitizer in a folder of its own (default
# build-asan; ASAN_BUILD_DIR overrides it) and runs the whole test suite there once, benchmarks left
# out. Any sanitizer report fails the test it comes from: undefined behaviour stops the program, and a
# leak fails it at exit unless tests/sanitizers/lsan.supp names it (leaks inside system libraries only).
# Extra arguments go to ctest.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
ASAN_ROOT="$ROOT"
BUILD_DIR="${ASAN_BUILD_DIR:-$ROOT/build-asan}"
source "$ROOT/scripts/setup.sh" -DVESTREL_ASAN=ON -DVESTREL_BUILD_BENCH=OFF
cd "$BUILD_DIR"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$ASAN_ROOT/tests/sanitizers/lsan.supp:print_suppressions=0"
ctest --output-on-failure -j "$(nproc)" "$@"
