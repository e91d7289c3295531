#!/usr/bin/env bash
# Installs what is missing, builds the program, creates the demo database with its norvo.ini beside the
# binary, and opens the window. Without a display (a server, CI) the window runs on a virtual display
# and a screenshot of it is saved instead.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# The program and its templates only: the tests and benchmarks are built by scripts/test.sh.
VESTREL_BUILD_TARGETS="vestrel vestrel_rel" source "$ROOT/scripts/setup.sh"

DEMO_DB="$BUILD_DIR/demo/norvo-demo.fdb"
if [ ! -f "$DEMO_DB" ]; then
  mkdir -p "$(dirname "$DEMO_DB")"
  echo "Creating the demo database at $DEMO_DB"
  "$ROOT/tools/make-norvo-db.sh" "$DEMO_DB" demo
fi
if [ ! -f "$BUILD_DIR/norvo.ini" ]; then
  printf '[FB]\r\nDatabase=%s\r\nUser=SYSDBA\r\n\r\n[Config]\r\nfiltro_index=0\r\nZR_MOD_Pedido=Pequeno\r\nmodorc=NORMAL\r\n' "$DEMO_DB" > "$BUILD_DIR/norvo.ini"
fi

# The program follows the workstation's regional settings; the demo shop is Brazilian.
case "${LC_ALL:-${LANG:-C}}" in C|C.*|POSIX) export LANG=pt_BR.UTF-8; unset LC_ALL ;; esac

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$BUILD_DIR/vestrel"
fi
SHOT="$BUILD_DIR/vestrel-demo.png"
echo "No display here: running the window on a virtual display (Xvfb)."
xvfb-run -a -s "-screen 0 1400x900x24" "$BUILD_DIR/vestrel" --screenshot "$SHOT"
echo "Screenshot of the window: $SHOT"
