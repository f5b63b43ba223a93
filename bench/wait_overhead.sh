#!/usr/bin/env bash
# Runs the wait-overhead benchmark: a tool job that keeps one core busy, waited for with
# WaitForToolJobs; prints the tool's and the waiter's processor time.
# Usage: bench/wait_overhead.sh [build folder] [seconds of tool work, default 10]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-${VANTREL_BUILD_DIR:-$top/build}}
bench="$build/bench/wait_overhead_bench"
[ -x "$bench" ] || { echo "build wait_overhead_bench first ($bench is missing)" >&2; exit 2; }
"$bench" "${2:-10}"
