#!/usr/bin/env bash
# Makes the program's icon in the sizes of the desktop's icon theme from the
# Tango icon accessories-calculator (public domain, Debian package
# tango-icon-theme; the program icon src/gui/resources/wbq.png is its 32-pixel
# size): 16 and 32 as drawn, 48 to 256 rendered from the SVG with
# rsvg-convert (librsvg2-bin). The output in packaging/icons is committed; run
# this only to change the icon.
set -euo pipefail
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && apt-get download tango-icon-theme >/dev/null && dpkg-deb -x tango-icon-theme_*.deb root)
src="$work/root/usr/share/icons/Tango"
out=packaging/icons
mkdir -p "$out"
cp "$src/scalable/apps/accessories-calculator.svg" "$out/trevisto.svg"
for size in 16 32; do
    cp "$src/${size}x${size}/apps/accessories-calculator.png" "$out/trevisto-$size.png"
done
for size in 48 64 128 256; do
    rsvg-convert -w "$size" -h "$size" "$out/trevisto.svg" -o "$out/trevisto-$size.png"
done
echo "icons made"
