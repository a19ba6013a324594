#!/bin/sh
# Draws the application icon from the excavator's garage picture: the machine on a rounded
# dark tile with a yellow rim, written at every size the desktop's icon theme asks for.
# Needs ImageMagick; the icons are committed, so the build does not.
set -e
root=$(cd "$(dirname "$0")/../.." && pwd)
out="$root/packaging/icons"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"
convert "$root/content/textures/cars/Excavator.png" -trim +repage -resize 232x232 \
    "$tmp/machine.png"
convert -size 256x256 xc:none -fill '#1c1f24' -stroke '#F2B705' -strokewidth 8 \
    -draw 'roundrectangle 6,6 249,249 44,44' "$tmp/tile.png"
convert "$tmp/tile.png" "$tmp/machine.png" -gravity center -geometry +0+8 -composite \
    "$tmp/icon.png"
for size in 16 24 32 48 64 128 256; do
    convert "$tmp/icon.png" -resize ${size}x${size} -strip "$out/groundwork-$size.png"
done
