#!/usr/bin/env bash
# Installs the Debian packages needed to build, run and test WBQ.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
PACKAGES=(
    build-essential cmake ninja-build pkg-config clang-format
    qt6-base-dev libsqlite3-dev sqlite3 libsodium-dev
    qt6-translations-l10n libxlsxwriter-dev python3-openpyxl
    qt6-charts-dev libqt6opengl6-dev libgif-dev
    libgtest-dev libbenchmark-dev libzip-dev
    desktop-file-utils appstream
)
missing=()
for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    $SUDO apt-get update -q
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
