#!/bin/sh
# Draws the application icon (a gold 瑞 on a red rounded square with a gold
# ring) and writes it in the sizes a desktop uses, plus ICO and ICNS.
# Needs imagemagick, fonts-noto-cjk and icnsutils; the output is committed.
set -eu
out=$(dirname "$0")/../packaging/icons
mkdir -p "$out"
master=$(mktemp --suffix=.png)
convert -size 1024x1024 xc:none \
  -fill '#c1121f' -draw 'roundrectangle 40,40 984,984 200,200' \
  -fill none -stroke '#e9c46a' -strokewidth 28 -draw 'circle 512,512 512,130' \
  -stroke none -fill '#f4d58d' -font 'Noto-Serif-CJK-SC-Bold' -pointsize 470 \
  -gravity center -annotate +0+10 '瑞' "$master"
for s in 16 24 32 48 64 128 256 512; do
  convert "$master" -resize ${s}x${s} "$out/velmo-$s.png"
done
convert "$out/velmo-16.png" "$out/velmo-24.png" "$out/velmo-32.png" "$out/velmo-48.png" "$out/velmo-64.png" "$out/velmo-256.png" "$out/velmo.ico"
png2icns "$out/velmo.icns" "$out/velmo-16.png" "$out/velmo-32.png" "$out/velmo-48.png" "$out/velmo-128.png" "$out/velmo-256.png" "$out/velmo-512.png" >/dev/null
rm -f "$master"
