#!/usr/bin/env bash
# Installs what building and testing Norvane needs, when it is missing: the
# Debian packages, and the npm packages of the tests' file readers.
set -euo pipefail
cd "$(dirname "$0")/.."
pkgs=(g++ clang libclang-rt-dev cmake ninja-build pkg-config libgtest-dev libgmock-dev libbenchmark-dev libvterm-dev tmux
      python3 python3-dbfread groff-base)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Node may come from another source than Debian; only its absence counts.
command -v node >/dev/null && command -v npm >/dev/null || missing+=(nodejs npm)
if [ ${#missing[@]} -gt 0 ]; then
  as_root=()
  [ "$(id -u)" -eq 0 ] || { command -v sudo >/dev/null && sudo -n true 2>/dev/null && as_root=(sudo -n); }
  if [ "$(id -u)" -eq 0 ] || [ ${#as_root[@]} -gt 0 ]; then
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq >/dev/null
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
  else
    echo "Please install these packages first (as root): apt-get install ${missing[*]}" >&2
    exit 1
  fi
fi
# The worksheet reader of the export tests, at the version the lock file names.
if [ ! -f tests/readers/node_modules/xlsx/package.json ]; then
  npm ci --prefix tests/readers --no-audit --no-fund --loglevel=error >/dev/null
fi
