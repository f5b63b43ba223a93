#!/usr/bin/env bash
# Runs the plain-run benchmark: 20 clips through RunPlainEdit against the same FFmpeg commands in
# a shell script, in alternating rounds, best of three rounds each unless told.
# Usage: bench/plain_run.sh [build folder] [clips, default 20] [rounds, default 3]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-${VANTREL_BUILD_DIR:-$top/build}}
bench="$build/bench/plain_run_bench"
[ -x "$bench" ] || { echo "build plain_run_bench first ($bench is missing)" >&2; exit 2; }
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$bench" "$build/Vantrel" "${2:-20}" "${3:-3}"
