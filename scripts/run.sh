#!/usr/bin/env bash
# Builds NORVAN and starts it in the current directory with the given arguments.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/scripts/build.sh" target norvan >/dev/null
exec "$here/build/norvan" "$@"
