#!/usr/bin/env bash
# Installs what Vestrel needs on Debian 12 (as root) and builds it. Quick when everything is there.
# Sourced by demo.sh, test.sh, asan.sh and fuzz.sh; BUILD_DIR may be set by the caller.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"

PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-translations-l10n libqt6sql6-ibase
  firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-utils
  firebird3.0-server
  fonts-liberation2 libzint-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  poppler-utils xvfb xauth zbar-tools
  cups-daemon
  desktop-file-utils appstream dpkg-dev
)
# A script that needs more (asan.sh: clang) names it in VESTREL_EXTRA_PACKAGES before sourcing this one.
# shellcheck disable=SC2206  # a list of package names
PACKAGES+=(${VESTREL_EXTRA_PACKAGES:-})

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    if [ "$(id -u)" -ne 0 ]; then
      echo "Some packages are missing; run this command as root (or install them: apt-get install ${missing[*]})." >&2
      exit 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    without_service_starts apt-get install -y -qq "${missing[@]}" >/dev/null
  fi
}

# Packages such as firebird3.0-server and cups-daemon start a system-wide service when installed. The
# tests start servers of their own, so none is wanted, and without systemd (a container, CI) a start
# that fails would fail the whole install. The standard policy hook tells the packages not to start
# anything; one the machine already has is left as it is.
without_service_starts() {
  local policy=/usr/sbin/policy-rc.d
  if [ -e "$policy" ]; then
    "$@"
    return
  fi
  printf '#!/bin/sh\nexit 101\n' >"$policy"
  chmod 755 "$policy"
  local rc=0
  "$@" || rc=$?
  rm -f "$policy"
  return "$rc"
}

# Configures the build folder the first time (the arguments and VESTREL_CMAKE_ARGS go to CMake), then
# builds the targets VESTREL_BUILD_TARGETS names, or every target.
build() {
  if [ ! -f "$BUILD_DIR/build.ninja" ]; then
    # shellcheck disable=SC2086  # VESTREL_CMAKE_ARGS holds several arguments
    cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" ${VESTREL_CMAKE_ARGS:-}
  fi
  # shellcheck disable=SC2086
  cmake --build "$BUILD_DIR" -j "$(nproc)" ${VESTREL_BUILD_TARGETS:+--target $VESTREL_BUILD_TARGETS}
}

install_missing
# VESTREL_SETUP_NO_BUILD=1: install only (for scripts that build elsewhere).
[ "${VESTREL_SETUP_NO_BUILD:-}" = 1 ] || build "$@"
