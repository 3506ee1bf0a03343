#!/bin/sh
# Regenerates every raster picture in this folder from its SVG source.
# The build does not run this; the rendered files are committed. Run it by hand
# after editing an SVG:  sh resources/render.sh
# Needs rsvg-convert (librsvg2-bin), ImageMagick's convert, and the fonts
# Nimbus Sans (fonts-urw-base35) and WenQuanYi Zen Hei (fonts-wqy-zenhei),
# which the splash text is set in.
set -eu
cd "$(dirname "$0")"

png() { # svg size output
    rsvg-convert -w "$2" -h "$2" "$1" -o "$3"
}

png app-icon.svg 48 app-icon.png
png app-icon.svg 256 app-icon-256.png
png about-icon.svg 48 about-icon.png
for svg in toolbar/*.svg; do
    png "$svg" 32 "${svg%.svg}.png"
done

# Splash: baseline JPEG, no alpha; 4:4:4 keeps the small Chinese text sharp.
tmp=$(mktemp --suffix=.png)
trap 'rm -f "$tmp"' EXIT
rsvg-convert -w 420 -h 220 splash.svg -o "$tmp"
convert "$tmp" -background '#0B2740' -flatten -strip -interlace none \
    -sampling-factor 4:4:4 -quality 90 splash.jpg
