#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need. Safe to run again: it only calls apt-get
# when something is missing, and refreshes the package lists first in that case.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config lld
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libcrypto++-dev zlib1g-dev libzip-dev libgif-dev libcurl4-openssl-dev libssl-dev libfreexl-dev libsqlite3-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev qt6-pdf-dev qt6-translations-l10n
  iso-codes python3 python3-dbf python3-pyftpdlib python3-xlwt libdbd-xbase-perl xvfb
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
