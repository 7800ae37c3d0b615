#!/usr/bin/env bash
# Installs what building and testing Norvane needs, when it is missing.
set -euo pipefail
pkgs=(g++ clang libclang-rt-dev cmake ninja-build pkg-config libgtest-dev libgmock-dev libbenchmark-dev libvterm-dev tmux)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then exit 0; fi
if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq >/dev/null
  apt-get install -y -qq "${missing[@]}" >/dev/null
else
  echo "Please install these packages first (as root): apt-get install ${missing[*]}" >&2
  exit 1
fi
