"""Judges of what the page's canvas shows: text screens drawn as the VGA draws them, indexed
PNG dumps of the native build, and GIFs through giflib's gif2rgb."""
import gzip
import os
import re
import struct
import subprocess
import tempfile
import zlib

TEXT_COLOURS = [0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF]


def read_font(path):
    """The 256 glyphs of a PSF1 font, 16 bytes each."""
    data = gzip.open(path).read() if path.endswith(".gz") else open(path, "rb").read()
    assert data[:2] == b"\x36\x04" and data[3] == 16, "a PSF1 8 x 16 font"
    return [data[4 + 16 * c:4 + 16 * (c + 1)] for c in range(256)]


def code_page(source_dir):
    """Unicode to code page 437 as the program's dumps write it (host/cp437.cpp)."""
    text = open(os.path.join(source_dir, "host", "cp437.cpp")).read()
    table = text[text.index("glyphs[256]"):]
    values = [int(v, 16) for v in re.findall(r"0x([0-9A-Fa-f]{4})", table)[:256]]
    reverse = {}
    for byte, value in enumerate(values):
        reverse.setdefault(chr(value), byte)
    return reverse


def rgb(pixels, width, x, y):
    i = 4 * (y * width + x)
    return pixels[i] << 16 | pixels[i + 1] << 8 | pixels[i + 2]


def text_screen_mismatches(pixels, width, height, dump_stem, font, cp437):
    """Cells of a 720 x 400 canvas that differ from the text dump (STEM.txt, STEM.attr), each
    drawn with and without the cursor's underline and blinking text in either phase."""
    if (width, height) != (720, 400):
        return ["the canvas is %d x %d, not a text screen" % (width, height)]
    lines = open(dump_stem + ".txt", encoding="utf-8").read().split("\n")
    attributes = [row.split() for row in open(dump_stem + ".attr").read().split("\n")]
    bad = []
    for row in range(25):
        for column in range(80):
            ch = cp437[lines[row][column]]
            attribute = int(attributes[row][column], 16)
            if not any(cell_matches(pixels, width, row, column, ch, attribute, font, cursor, shown)
                       for cursor in (False, True) for shown in (True, False)):
                bad.append((row + 1, column + 1, lines[row][column]))
    return bad


def cell_matches(pixels, width, row, column, ch, attribute, font, cursor, shown):
    fg = TEXT_COLOURS[attribute & 15]
    bg = TEXT_COLOURS[(attribute >> 4) & 7]
    for line in range(16):
        bits = font[ch][line] if shown or not attribute & 0x80 else 0
        bits <<= 1
        if 0xC0 <= ch <= 0xDF:
            bits |= (bits >> 1) & 1
        if cursor and line in (13, 14):
            bits = 0x1FF
        for x in range(9):
            want = fg if bits & (0x100 >> x) else bg
            if rgb(pixels, width, column * 9 + x, row * 16 + line) != want:
                return False
    return True


def read_indexed_png(path):
    """Width, height, the palette (8-bit RGB triples) and the indices of an 8-bit indexed PNG."""
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    at, idat, palette = 8, b"", []
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour == 3
        elif kind == b"PLTE":
            palette = [body[i:i + 3] for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    raw = zlib.decompress(idat)
    rows, previous, stride = [], bytearray(width), width + 1
    for y in range(height):
        kind, line = raw[y * stride], bytearray(raw[y * stride + 1:(y + 1) * stride])
        for x in range(width):
            left = line[x - 1] if x else 0
            up, corner = previous[x], previous[x - 1] if x else 0
            if kind == 1:
                line[x] = (line[x] + left) & 255
            elif kind == 2:
                line[x] = (line[x] + up) & 255
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[x] = (line[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(bytes(line))
        previous = line
    return width, height, palette, b"".join(rows)


def dac_eight_bits(six):
    return (six << 2) | (six >> 4)


def graphics_mismatches(pixels, width, height, png_path):
    """Pixels of the canvas that differ from a native dump: the PNG holds the DAC's 6-bit
    values scaled as the dump scales them, the canvas as the monitor shows them."""
    w, h, palette, indices = read_indexed_png(png_path)
    if (w, h) != (width, height):
        return w * h
    colours = []
    for entry in palette:
        six = [v >> 2 for v in entry]  # the dump's (six << 2) | (six >> 4) keeps six in its top bits
        colours.append(dac_eight_bits(six[0]) << 16 | dac_eight_bits(six[1]) << 8 | dac_eight_bits(six[2]))
    return sum(1 for i, index in enumerate(indices)
               if colours[index] != (pixels[4 * i] << 16 | pixels[4 * i + 1] << 8 | pixels[4 * i + 2]))


def gif_rgb(path):
    """Width, height and the RGB bytes of a GIF, decoded by giflib's gif2rgb."""
    with tempfile.TemporaryDirectory() as work:
        out = os.path.join(work, "out.rgb")
        subprocess.run(["gif2rgb", "-1", "-o", out, path], check=True, capture_output=True)
        data = open(out, "rb").read()
    header = open(path, "rb").read(10)
    width, height = struct.unpack("<HH", header[6:10])
    assert len(data) == width * height * 3, "gif2rgb gave %d bytes" % len(data)
    return width, height, data


def gif_mismatches(pixels, width, height, gif_path):
    """Pixels of the canvas that differ from a saved GIF, whose colours are the DAC's times 4."""
    w, h, data = gif_rgb(gif_path)
    if (w, h) != (width, height):
        return w * h
    bad = 0
    for i in range(w * h):
        want = [dac_eight_bits(data[3 * i + c] >> 2) for c in range(3)]
        if want != list(pixels[4 * i:4 * i + 3]):
            bad += 1
    return bad
