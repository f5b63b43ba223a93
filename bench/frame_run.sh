#!/usr/bin/env bash
# Makes a 1280x720, 25 fps, 60 s clip with sound, a background picture and a PNG watermark in a
# temporary folder, then runs frame_run_bench: the whole frame edit run against one media-tool
# command that makes the same picture, and the compositor against the frame extraction.
# Usage: bench/frame_run.sh [build folder] [rounds, default 2]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-${VANTREL_BUILD_DIR:-$top/build}}
bench="$build/bench/frame_run_bench"
[ -x "$bench" ] || { echo "build frame_run_bench first ($bench is missing)" >&2; exit 2; }
font=$(fc-match -f '%{file}' 'WenQuanYi Micro Hei:bold')

media=$(mktemp -d)
trap 'rm -rf "$media"' EXIT
ff() { ffmpeg -hide_banner -loglevel error -nostdin -y "$@"; }
# Moving detail with fine noise, so that every coder has real work; sound all through.
ff -f lavfi -i "testsrc2=size=1280x720:rate=25:duration=60,noise=alls=12:allf=t" \
   -f lavfi -i "sine=frequency=330:duration=60" \
   -c:v libx264 -preset veryfast -b:v 3000k -pix_fmt yuv420p -c:a aac -shortest "$media/clip.mp4"
ff -f lavfi -i "gradients=size=1280x720:seed=7,noise=alls=8" -frames:v 1 "$media/back.jpg"
ff -f lavfi -i "color=c=orange@0.8:size=240x120,format=rgba,geq=r='r(X,Y)':g='g(X,Y)':b='b(X,Y)':a='if(lt(hypot(X-120,(Y-60)*2),116),200,0)'" \
   -frames:v 1 "$media/mark.png"

QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$bench" "$build/Vantrel" "$media/clip.mp4" "$media/back.jpg" \
  "$media/mark.png" "$font" "${2:-2}"
