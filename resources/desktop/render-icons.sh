#!/bin/sh
# Renders the installed icon sizes from zixara.svg (librsvg through gdk-pixbuf). The 16, 32 and
# 48 pixel icons are the hand-tuned window icons in resources/icons, installed as they are.
set -e
here=$(dirname "$0")
mkdir -p "$here/icons"
for size in 22 24 64 128 256; do
  gdk-pixbuf-thumbnailer -s "$size" "$here/zixara.svg" "$here/icons/$size.png"
done
