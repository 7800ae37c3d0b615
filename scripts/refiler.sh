#!/usr/bin/env bash
# Builds REFILER and runs it in the current directory with the given arguments.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/scripts/build.sh" target refiler >/dev/null
exec "$here/build/refiler" "$@"
