#!/usr/bin/env bash
# Makes the Debian package from a build tree, checks the files it holds and
# its control fields, and runs the packaged wbq-cli from an unpacked copy in
# another folder: it must find its modules, write its log into the user's
# folder and nothing into its own.
#   check-package.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FEHLER: $*" >&2; exit 1; }

(cd "$work" && cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) ||
    { cat "$work/cpack.log" >&2; fail "cpack"; }
deb=$(ls "$work"/out/trevisto_*_*.deb)
[[ $(basename "$deb") =~ ^trevisto_[0-9]+\.[0-9]+\.[0-9]+_[a-z0-9]+\.deb$ ]] || fail "Name $deb"

# the files, the help pages apart
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's#^\./##' | grep -v '/$' | sort >"$work/all"
grep -v '^usr/share/trevisto/help/' "$work/all" >"$work/files" || true
diff -u <(sed "s#x86_64-linux-gnu#$(dpkg-architecture -qDEB_HOST_MULTIARCH)#" \
    "$here/expected-contents.txt" | sort) "$work/files" || fail "Inhalt des Pakets"
grep -q '^usr/share/trevisto/help/index.html$' "$work/all" || fail "Hilfeseiten fehlen"

# the control fields
[ "$(dpkg-deb -f "$deb" Package)" = trevisto ] || fail "Paketname"
[ "$(dpkg-deb -f "$deb" Section)" = misc ] || fail "Section"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libsqlite3-0 libsodium23 libzip4 libxlsxwriter4 qt6-qpa-plugins \
    qt6-translations-l10n; do
    [[ $depends == *"$needed"* ]] || fail "Depends ohne $needed: $depends"
done
dpkg-deb -f "$deb" Description | grep -q 'Haushalts' || fail "deutsche Beschreibung"

# unpacked, run from elsewhere with a home of its own
dpkg-deb -x "$deb" "$work/root"
mkdir -p "$work/home" "$work/elsewhere"
find "$work/root" | sort >"$work/before"
cli="$work/root/usr/bin/wbq-cli"
cd "$work/elsewhere"
export HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share" XDG_CONFIG_HOME="$work/home/.config"
"$cli" demo haus.wbq --vouchers 200 --years 1 >/dev/null
[ -s haus.wbq ] || fail "demo hat keine Datenbasis angelegt"
printf 'demo\n' | "$cli" --trace export haus.wbq --format xlsx --out belege.xlsx
[ "$(head -c 2 belege.xlsx)" = PK ] || fail "Excel-Modul nicht gefunden"
printf 'demo\n' | "$cli" info haus.wbq --trace >/dev/null
find "$work/root" | sort >"$work/after"
diff -u "$work/before" "$work/after" || fail "in den Ordner des Programms geschrieben"
[ -s "$work/home/.local/share/Pellmore Systems/WBQ/wbq-cli.log" ] || fail "kein Protokoll im Benutzerordner"

for page in wbq wbq-cli; do
    gzip -t "$work/root/usr/share/man/man1/$page.1.gz" || fail "Handbuchseite $page"
done
bash -n "$work/root/usr/share/bash-completion/completions/wbq-cli" || fail "Vervollständigung"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$work/root/usr/share/applications/de.trevisto.wbq.desktop"
fi
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$work/root/usr/share/metainfo/de.trevisto.wbq.metainfo.xml" >/dev/null
fi
echo "Paket in Ordnung: $(basename "$deb")"
