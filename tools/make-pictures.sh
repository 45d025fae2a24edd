#!/usr/bin/env bash
# Draws the picture on the author window's "确定" button and makes the Windows program's icon from the
# icon pictures, with ImageMagick. The results are committed; run this only to change them.
set -euo pipefail
cd "$(dirname "$0")/../resources"

# The author window's button picture: 89x68, a brick-red badge with a white tick.
convert -size 89x68 xc:none \
  -fill '#9c2f25' -draw 'roundrectangle 2,2 86,65 12,12' \
  -draw "fill none stroke '#fff7e8' stroke-width 9 stroke-linecap round stroke-linejoin round polyline 24,35 39,49 65,20" \
  -strip images/author-button.gif

# The Windows program's icon: every size of the icon pictures (256 stored as PNG).
convert icons/suichuan-16.png icons/suichuan-32.png icons/suichuan-48.png icons/suichuan-64.png \
  icons/suichuan-128.png icons/suichuan-256.png -depth 8 -strip windows/suichuan-editor.ico
