#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Tests of real X11 windows get a private
# Xvfb display; all others use Qt's offscreen platform. Exits non-zero on any failure.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${VANTREL_BUILD_DIR:-$top/build}
"$top/scripts/setup.sh"
"$top/scripts/build.sh"

# Xvfb picks a free display number itself (-displayfd) and writes it once it listens: guessing a
# number races with other servers on the same machine.
xvfb_pid=""
display_file=$(mktemp)
cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; rm -f "$display_file"; }
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$display_file" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.1
done
[ -s "$display_file" ] || { echo "could not start Xvfb" >&2; exit 1; }
export DISPLAY=":$(tr -d '[:space:]' <"$display_file")"

cd "$build"
ctest --output-on-failure --parallel "$(nproc)" "$@"
