#!/usr/bin/env bash
# Copies the command icons from the Tango icon theme (public domain, Debian
# package tango-icon-theme) into src/gui/resources/theme/icons/{16,32}/, and
# makes the program's icon (accessories-calculator, as src/gui/resources/wbq.png)
# in the icon theme's sizes for the package in packaging/icons: 16 and 32 as
# drawn, 48 to 256 rendered from the SVG with rsvg-convert (librsvg2-bin).
# The output is committed; run this only to change the selection.
set -euo pipefail
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && apt-get download tango-icon-theme >/dev/null && dpkg-deb -x tango-icon-theme_*.deb root)
src="$work/root/usr/share/icons/Tango"
# our name            Tango name
while read -r name tango; do
    for size in 16 32; do
        file=$(find "$src/${size}x${size}" -name "$tango.png" | head -n 1)
        [ -n "$file" ] || { echo "missing: $tango ($size)" >&2; exit 1; }
        mkdir -p "src/gui/resources/theme/icons/$size"
        cp "$file" "src/gui/resources/theme/icons/$size/$name.png"
    done
done <<'MAP'
document-new document-new
document-open document-open
window-close process-stop
printer printer
document-print document-print
document-print-preview document-print-preview
help-about dialog-information
system-log-out system-log-out
window-list preferences-system-windows
preferences-desktop-keyboard-shortcuts preferences-desktop-keyboard-shortcuts
reorganize edit-clear
backup media-floppy
preferences-system preferences-system
sudoku applications-games
system-software-update system-software-update
help-browser help-browser
income list-add
expense list-remove
edit accessories-text-editor
edit-copy edit-copy
edit-find edit-find
edit-delete edit-delete
accounts x-office-address-book
kinds x-office-spreadsheet
groups folder
assign go-jump
standing-orders appointment-new
budget x-office-presentation
view-refresh view-refresh
office-calendar office-calendar
charts x-office-drawing
navi-date x-office-calendar
navi-kind x-office-spreadsheet
navi-group folder
budget-pane x-office-presentation
history-pane utilities-system-monitor
password system-lock-screen
export go-top
import go-bottom
import-rules edit-find-replace
move edit-cut
transfer mail-forward
delete-all user-trash-full
application-menu accessories-calculator
newest go-next
edit-undo edit-undo
edit-redo edit-redo
reconcile system-search
tax x-office-document
attachment mail-attachment
MAP
out=packaging/icons
mkdir -p "$out"
cp "$src/scalable/apps/accessories-calculator.svg" "$out/trevisto.svg"
for size in 16 32; do
    cp "$src/${size}x${size}/apps/accessories-calculator.png" "$out/trevisto-$size.png"
done
for size in 48 64 128 256; do
    rsvg-convert -w "$size" -h "$size" "$out/trevisto.svg" -o "$out/trevisto-$size.png"
done
echo "icons copied"
