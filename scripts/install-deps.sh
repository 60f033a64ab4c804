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
    qt6-pdf-dev qt6-image-formats-plugins
    libgtest-dev libbenchmark-dev libzip-dev
    desktop-file-utils appstream locales
)
missing=()
for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    $SUDO apt-get update -q
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
# the tests write every output under a German desktop's locale too
if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
    if grep -q '^# *de_DE.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
        $SUDO sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
    else
        echo 'de_DE.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
    fi
    $SUDO locale-gen
fi
