#!/usr/bin/env bash
# Runs every benchmark, one after the other (they measure time: never in parallel).
# Usage: bench/run.sh [build folder]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
failed=0
for script in wait_overhead.sh probes_bench.sh imaging.sh plain_run.sh collection.sh frame_run.sh; do
  echo "== $script"
  bash "$here/$script" "$@" || failed=1
done
exit $failed
