#!/usr/bin/env bash
# Renders the application icon's PNG sizes from packaging/icons/zorvane.svg
# into packaging/icons/<size>/zorvane.png. The PNGs are committed; run this
# after changing the SVG (needs rsvg-convert from the librsvg2-bin package).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
icons="$here/packaging/icons"
if ! command -v rsvg-convert >/dev/null; then
  echo "rsvg-convert がありません（librsvg2-bin を入れてください）" >&2
  exit 1
fi
for size in 48 128 256; do
  mkdir -p "$icons/${size}x${size}"
  rsvg-convert --width "$size" --height "$size" --format png \
    --output "$icons/${size}x${size}/zorvane.png" "$icons/zorvane.svg"
  echo "$icons/${size}x${size}/zorvane.png"
done
