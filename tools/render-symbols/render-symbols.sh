#!/usr/bin/env bash
# Renders the 302 pictures of the symbol library from the Noto Color Emoji
# font (Debian package fonts-noto-color-emoji; images Apache-2.0, font OFL-1.1)
# into src/iconlib/icons/. The output is committed; run this only to change
# the selection. Needs a configured build folder (default: build).
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build}"
cmake --build "$build" --target wbq_render_symbols
python3 tools/render-symbols/candidates.py > "$build/symbol-candidates.tsv"
rm -rf src/iconlib/icons
QT_QPA_PLATFORM=offscreen "$build/bin/wbq_render_symbols" "$build/symbol-candidates.tsv" src/iconlib/icons
mv src/iconlib/icons/symbols.tsv src/iconlib/symbols.tsv
echo "$(ls src/iconlib/icons/32 | wc -l) symbols rendered"
