#!/bin/sh
# Installs the build into a temporary prefix, moves the installed tree elsewhere (a relocated
# install), and starts the installed game headless from there, away from the source and build
# folders: it must find its content beside itself. Checks the layout a desktop and a
# distribution expect, and validates the desktop entry and the AppStream file with their
# tools when they are installed.
#   install_tree.sh BUILD_DIR
set -eu
build=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/groundwork-install-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "install test: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; fail "cmake --install failed"; }
mv "$work/prefix" "$work/moved"
root=$work/moved
id=org.groundwork.Groundwork

for file in bin/groundwork share/groundwork/content/scenes/menu.json \
            share/groundwork/content/Localization/English.txt \
            share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
            share/man/man6/groundwork.6; do
    [ -e "$root/$file" ] || fail "missing $file"
done
for size in 16 32 48 64 128 256; do
    icon=$root/share/icons/hicolor/${size}x${size}/apps/$id.png
    [ -s "$icon" ] || fail "missing the ${size}px icon"
done
[ -x "$root/bin/groundwork" ] || fail "bin/groundwork is not executable"
grep -q '^Exec=groundwork' "$root/share/applications/$id.desktop" || fail "the desktop entry does not start groundwork"
grep -q '^\.SH OPTIONS' "$root/share/man/man6/groundwork.6" || fail "the manual page has no options"
grep -q '\\-\\-headless' "$root/share/man/man6/groundwork.6" || fail "the manual page lacks --headless"

if command -v desktop-file-validate >/dev/null 2>&1; then
    desktop-file-validate "$root/share/applications/$id.desktop" || fail "desktop-file-validate refused the entry"
else
    echo "install test: desktop-file-validate is not installed; the desktop entry is not validated"
fi
if command -v appstreamcli >/dev/null 2>&1; then
    appstreamcli validate --no-net "$root/share/metainfo/$id.metainfo.xml" || fail "appstreamcli refused the metainfo"
else
    echo "install test: appstreamcli is not installed; the metainfo is not validated"
fi

# Started from an unrelated folder with nothing but the installed tree to go by.
mkdir -p "$work/elsewhere"
cd "$work/elsewhere"
env -u GROUNDWORK_DATA_DIR HOME="$work/home" XDG_DATA_HOME="$work/home/data" \
    SDL_AUDIODRIVER=dummy "$root/bin/groundwork" --headless --frames 10 >"$work/run.log" 2>&1 ||
    { cat "$work/run.log"; fail "the installed game did not run"; }
grep -q "content $root/share/groundwork/content" "$work/run.log" ||
    { cat "$work/run.log"; fail "the installed game did not use its own content"; }
grep -q "Groundwork stopped after 10 frames" "$work/run.log" || { cat "$work/run.log"; fail "no clean stop"; }
[ -f "$work/home/data/groundwork/prefs.json" ] || [ -f "$work/home/data/groundwork/playerProfile.json" ] ||
    fail "the installed game kept no data in the player's data folder"
echo "install test: the installed tree runs from $root"
