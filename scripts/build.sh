#!/usr/bin/env bash
# Configures and builds everything into build/ (or $VANTREL_BUILD_DIR).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${VANTREL_BUILD_DIR:-$top/build}
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$top" -B "$build" "${generator[@]}" -DVANTREL_WERROR=$werror
else
  cmake "$build" -DVANTREL_WERROR=$werror >/dev/null
fi
cmake --build "$build" --parallel "$(nproc)"
