#!/usr/bin/env bash
# Runs the file-collection benchmark: one tiny clip made with FFmpeg, copied into folders of 250,
# 1,000 and 2,000 files, collected through the window by the folder scan and the open dialog
# against the three probes of the same files. The window is drawn on a private Xvfb display when
# Xvfb is installed (as a user's window is), otherwise on Qt's offscreen platform.
# Usage: bench/collection.sh [build folder] [rounds, default 3]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-${VANTREL_BUILD_DIR:-$top/build}}
bench="$build/bench/collection_bench"
[ -x "$bench" ] || { echo "build collection_bench first ($bench is missing)" >&2; exit 2; }

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; fi
  rm -rf "$work"
}
trap cleanup EXIT

ffmpeg -hide_banner -loglevel error -nostdin -y \
  -f lavfi -i "testsrc2=size=176x144:rate=25:duration=1" -f lavfi -i "sine=duration=1" \
  -c:v libx264 -pix_fmt yuv420p -c:a aac -shortest "$work/clip.mp4"

if command -v Xvfb >/dev/null; then
  for n in $(seq 130 160); do
    [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1366x768x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    sleep 1
    if kill -0 "$xvfb_pid" 2>/dev/null; then export DISPLAY=":$n" QT_QPA_PLATFORM=xcb; break; fi
    xvfb_pid=""
  done
fi
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
echo "window drawn on: $QT_QPA_PLATFORM"
"$bench" "$work/clip.mp4" "${2:-3}"
