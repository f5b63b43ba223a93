#!/usr/bin/env bash
# Makes 200 small clips in a temporary folder and runs probes_bench on them: the three probes
# of each file against one run of the mediainfo program on that file.
# Usage: bench/probes_bench.sh [build folder]   (default: build/)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-${VANTREL_BUILD_DIR:-$top/build}}
bench="$build/bench/probes_bench"
[ -x "$bench" ] || { echo "build probes_bench first ($bench is missing)" >&2; exit 2; }

clips=$(mktemp -d)
trap 'rm -rf "$clips"' EXIT

# Varied clips: sizes, frame rates, 1 to 3 seconds, with and without sound, three containers.
make_clip() {
  local n=$1
  local sizes=(160x120 176x144 320x240 640x360)
  local rates=(25 30000/1001 24000/1001 30)
  local exts=(mp4 mkv avi)
  local size=${sizes[$((n % 4))]} rate=${rates[$((n / 4 % 4))]} ext=${exts[$((n % 3))]}
  local seconds=$((1 + n % 3))
  local audio=()
  if [ $((n % 5)) -ne 0 ]; then
    audio=(-f lavfi -i "sine=frequency=440:duration=$seconds" -c:a aac)
  fi
  ffmpeg -hide_banner -loglevel error -nostdin -y \
    -f lavfi -i "testsrc2=size=$size:rate=$rate:duration=$seconds" "${audio[@]}" \
    -c:v libx264 -pix_fmt yuv420p "$clips/clip$(printf %03d "$n").$ext"
}
export -f make_clip
export clips
seq 0 199 | xargs -P "$(nproc)" -I{} bash -c 'make_clip {}'

"$bench" "$clips" mediainfo
