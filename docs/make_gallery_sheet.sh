#!/bin/bash
# Makes the gallery's contact sheet: morivel-gallery runs headless and records
# its frames, and one frame from each page (three fifths through it) goes onto
# one labelled sheet with ImageMagick's montage.
#   docs/make_gallery_sheet.sh [BUILD_DIR] [OUTPUT]   (default: build docs/gallery.png)
set -euo pipefail
build=${1:-build}
out=${2:-docs/gallery.png}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/morivel-gallery" --video=headless --tick=40 --audio=none --record="$work/frames" >"$work/pages.txt"
tiles=()
while read -r _ name first last; do
    frame=$((first + (last - first) * 3 / 5))
    tiles+=(-label "$name" "$work/frames/$(printf %06d "$frame").png")
done <"$work/pages.txt"
montage "${tiles[@]}" -tile 5x -geometry 256x192+4+4 -background '#303030' -fill white \
    -font DejaVu-Sans -pointsize 14 -depth 8 -strip "$out"
echo "$out: $(wc -l <"$work/pages.txt") pages"
