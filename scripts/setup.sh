#!/usr/bin/env bash
# Installs the Debian packages the engine builds and tests with. Idempotent: the
# package index is refreshed once, and only packages that are missing are installed.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache lld pkg-config git locales
  libgtest-dev libgmock-dev libbenchmark-dev
  libfreetype-dev fonts-dejavu-core zlib1g-dev libogg-dev libvorbis-dev libboost-dev libsdl2-dev
  xvfb xauth libx11-dev libxtst-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "setup: missing packages: ${missing[*]}; run as root to install them" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q --no-install-recommends "${missing[@]}"
