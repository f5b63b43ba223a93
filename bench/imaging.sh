#!/usr/bin/env bash
# Runs the frame composition benchmark of the imaging module.
# Usage: bench/imaging.sh [build folder]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-${VANTREL_BUILD_DIR:-$top/build}}
bench="$build/bench/imaging_bench"
[ -x "$bench" ] || { echo "build imaging_bench first ($bench is missing)" >&2; exit 2; }
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$bench"
