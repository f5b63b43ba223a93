#!/usr/bin/env bash
# Installs what is missing, builds, and starts the editor from its program folder.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
"$top/scripts/build.sh"
exec "${VANTREL_BUILD_DIR:-$top/build}/Vantrel/Vantrel" "$@"
