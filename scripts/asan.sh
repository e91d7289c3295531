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
# Built with clang: under the sanitizers it compiles this tree in about two thirds of GCC's time, and its
# UndefinedBehaviorSanitizer checks all that GCC's does. Installed when missing, as for the fuzz targets.
VESTREL_EXTRA_PACKAGES="clang libclang-rt-14-dev"
export CC=clang CXX=clang++
source "$ROOT/scripts/setup.sh" -DVESTREL_ASAN=ON -DVESTREL_BUILD_BENCH=OFF
cd "$BUILD_DIR"
export QT_QPA_PLATFORM=offscreen
# The leak check at exit walks every thread's dynamic TLS as the sanitizer recorded it, and for the
# Firebird client's own thread that record can hold garbage once the client's plugins are unloaded
# (the check then crashes after a clean run). Not intercepting __tls_get_addr leaves those blocks to be
# scanned as the ordinary heap blocks they are; leaks are found as before.
export ASAN_OPTIONS="detect_leaks=1:intercept_tls_get_addr=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$ASAN_ROOT/tests/sanitizers/lsan.supp:print_suppressions=0"
ctest --output-on-failure -j "$(nproc)" "$@"
