#!/usr/bin/env bash
# Builds the fuzz targets (template reader, expression language, settings file, named-parameter
# rewriter) with clang and runs each for a fixed time (seconds, default 30), as many at a time as the
# machine has processors. Installs clang and its fuzzer runtime when missing (as root).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
SECONDS_EACH="${1:-30}"
FUZZ_DIR="${FUZZ_BUILD_DIR:-$ROOT/build-fuzz}"
# The program's own packages first: the fuzz build needs Qt and the Firebird headers too.
VESTREL_SETUP_NO_BUILD=1 source "$ROOT/scripts/setup.sh"
PACKAGES=(clang libclang-rt-14-dev)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}" >/dev/null
fi
if [ ! -f "$FUZZ_DIR/build.ninja" ]; then
  # shellcheck disable=SC2086  # VESTREL_CMAKE_ARGS holds several arguments
  CC=clang CXX=clang++ cmake -S "$ROOT" -B "$FUZZ_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVESTREL_BUILD_FUZZ=ON -DVESTREL_BUILD_TESTS=OFF -DVESTREL_BUILD_BENCH=OFF ${VESTREL_CMAKE_ARGS:-} >/dev/null
fi
cmake --build "$FUZZ_DIR" --target fuzz_template fuzz_expression fuzz_inifile fuzz_namedparams -j "$(nproc)"
"$ROOT/fuzz/run.sh" "$FUZZ_DIR" "$SECONDS_EACH"
echo "Fuzzing: no crash, hang or sanitizer report in ${SECONDS_EACH}s per target."
