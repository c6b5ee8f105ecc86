#!/usr/bin/python3
"""The smooth look's tone beside a datashader-style log tone of the same counts.

usage: tools/tone_compare.py [--velmorix=PATH] SHARE.counts OUT.png

SHARE.counts is the whole poster as one share (velmorix render ... --share=1/1 -o SHARE.counts).
The left half is the poster that `velmorix render --merge` makes of it; the right half maps
log1p(count) linearly from the faintest lit sample to the brightest onto the same ramp, with
datashader's minimum alpha of 40 over the background, as datashader's shade(how='log') does.
"""
import os
import re
import subprocess
import sys
import tempfile
import zlib

import numpy
from PIL import Image, ImageDraw


def read_counts(path):
    data = open(path, "rb").read()
    end = data.index(b"\n\n") + 2
    header = dict(line.split(" ", 1) for line in data[:end].decode().strip().split("\n")[1:])
    width, height = int(header["width"]), int(header["height"])
    counts = numpy.frombuffer(zlib.decompress(data[end:]), dtype="<u4").reshape(height, width)
    return counts, header["parameters"]


def ramp(parameters):
    """The colours of the poster's ramp, faintest first, 0 to 1, and its background."""
    background = re.search(r"--background=(\S+)", parameters).group(1)
    a = 5 if background == "light-grey" else 0
    back = numpy.array([50, 50, 55]) / 63 if a else numpy.zeros(3)
    colours = re.search(r"--colours=(\S+)", parameters).group(1)
    if colours.startswith("#"):
        shades = [[int(c[i:i + 2], 16) / 255 for i in (1, 3, 5)] for c in colours.split(",")]
        return numpy.array(shades), back
    entries = {}
    for i in range(1, 76):
        if colours == "blue":
            entries[i] = (0, 0, i + 31 - a) if i <= 32 else (0, i - 32, 63 - a)
        elif colours == "red-yellow":
            entries[i] = (i + 31, 0, 10 + a) if i <= 32 else (63, i - 32, 10 + a)
        else:
            k, step = (i + 2) // 3, (i + 2) % 3
            entries[i] = (k + 31 - 6 * a, k + 30 + (step >= 1) - 6 * a, k + 30 + (step == 2) - 6 * a)
    order = range(5, 76) if not a else range(70, 0, -1)  # first visit's shade to the last
    return numpy.array([entries[i] for i in order]) / 63, back


def log_tone(counts, shades, back):
    lit = counts > 0
    value = numpy.log1p(counts.astype(numpy.float64))
    low, high = value[lit].min(), value[lit].max()
    t = numpy.where(lit, (value - low) / max(high - low, 1e-12), 0)
    at = t * (len(shades) - 1)
    index = numpy.minimum(at.astype(int), len(shades) - 2)
    f = (at - index)[..., None]
    colour = shades[index] * (1 - f) + shades[index + 1] * f
    alpha = numpy.where(lit, (40 + t * 215) / 255, 0)[..., None]
    return colour * alpha + back * (1 - alpha)


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--velmorix=")]
    velmorix = next((a.split("=", 1)[1] for a in sys.argv[1:] if a.startswith("--velmorix=")), "build/velmorix")
    if len(args) != 2:
        sys.exit(__doc__.strip())
    counts, parameters = read_counts(args[0])
    with tempfile.TemporaryDirectory() as scratch:
        ours_path = os.path.join(scratch, "ours.png")
        subprocess.run([velmorix, "render", "--quiet", "--merge", args[0], "-o", ours_path], check=True)
        ours = Image.open(ours_path).convert("RGB")
    shades, back = ramp(parameters)
    theirs = Image.fromarray((log_tone(counts, shades, back) * 255 + 0.5).astype(numpy.uint8))
    theirs = theirs.resize(ours.size, Image.BOX)  # the supersampled grid to the poster's pixels
    label = 16
    sheet = Image.new("RGB", (2 * ours.width + 4, ours.height + label), (40, 40, 40))
    sheet.paste(ours, (0, label))
    sheet.paste(theirs, (ours.width + 4, label))
    draw = ImageDraw.Draw(sheet)
    draw.text((4, 2), "velmorix smooth look", fill=(220, 220, 220))
    draw.text((ours.width + 8, 2), "log1p, min to max, min alpha 40 (datashader how='log')", fill=(220, 220, 220))
    sheet.save(args[1])


if __name__ == "__main__":
    main()
