#!/usr/bin/python3
"""Posters side by side on one sheet, each labelled with its file name, to judge many seeds at once.

usage: tools/contact_sheet.py OUT.png COLUMNS IMAGE...
"""
import os
import sys

from PIL import Image, ImageDraw


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__.strip())
    out, columns, paths = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
    tiles = [Image.open(p) for p in paths]
    width = max(t.width for t in tiles)
    height = max(t.height for t in tiles)
    gap, label = 4, 14
    rows = (len(tiles) + columns - 1) // columns
    sheet = Image.new("RGB", (columns * (width + gap) + gap, rows * (height + gap + label) + gap), (40, 40, 40))
    draw = ImageDraw.Draw(sheet)
    for i, (tile, path) in enumerate(zip(tiles, paths)):
        x = gap + (i % columns) * (width + gap)
        y = gap + (i // columns) * (height + gap + label)
        sheet.paste(tile.convert("RGB"), (x, y + label))
        draw.text((x + 2, y + 1), os.path.basename(path), fill=(220, 220, 220))
    sheet.save(out)


if __name__ == "__main__":
    main()
