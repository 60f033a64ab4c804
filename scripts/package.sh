#!/usr/bin/env bash
# Builds the Debian package of the program from a release build:
#   build-package/trevisto_<version>_<arch>.deb
# and checks it (desktop file, AppStream data, lintian).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
if ! command -v lintian >/dev/null; then
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends lintian
fi
# Debian's hardening flags (fortified functions, stack protector, full RELRO)
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CFLAGS=$(dpkg-buildflags --get CFLAGS)
CXXFLAGS=$(dpkg-buildflags --get CXXFLAGS)
CPPFLAGS=$(dpkg-buildflags --get CPPFLAGS)
LDFLAGS=$(dpkg-buildflags --get LDFLAGS)
export CFLAGS="$CFLAGS $CPPFLAGS" CXXFLAGS="$CXXFLAGS $CPPFLAGS" LDFLAGS
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DWBQ_BUILD_TESTS=OFF -DWBQ_BUILD_BENCH=OFF
cmake --build build-package
rm -f build-package/trevisto_*.deb
(cd build-package && cpack -G DEB)
deb=$(ls build-package/trevisto_*.deb)
desktop-file-validate packaging/de.trevisto.wbq.desktop
appstreamcli validate --no-net packaging/de.trevisto.wbq.metainfo.xml
lintian --fail-on error "$deb"
echo "$deb"
