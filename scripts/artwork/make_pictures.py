#!/usr/bin/python3
"""Draws the client's placeholder pictures from picture tables of our own.

    make_pictures.py --output-dir DIR [--list FILE] TABLE...

Each table row is a resource path (the file's place below DIR, ending in .png,
.gif or .ico), a size "WxH", a background ("none" or "#RRGGBB[AA]"), the ink
colour "#RRGGBB[AA]", optionally "frames=N" (a .gif turns its drawing by
360/N degrees a frame) and "fit=square" (the box is scaled by the same factor
both ways and centred, so a circle stays round in a picture that is not
square) or "fit=cover" (the same, but the box covers the picture: a wide
picture shows the box's middle band, all of its width), then ":" and a drawing in the shape language of shapes.py, scaled
from the 1024-unit box onto the picture. A row "ink #RRGGBB[AA]" of the
drawing paints the shapes after it in that colour over what is drawn so far,
and "ink none" erases them (a hole in a transparent picture); a .gif keeps one
ink. No other tools: PNG, GIF and ICO are written here. A PNG is at most 4096 px a side, a GIF at most 1024, an icon 256.

A path listed twice is an error. The list file, when asked for, names every
picture written, one path a line.
"""

import argparse
import math
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import shapes  # noqa: E402

_SAMPLES = 4  # per pixel and axis, for smooth edges


def parse_colour(text):
    if not text.startswith("#") or len(text) not in (7, 9):
        raise shapes.ShapeError("bad colour %r" % text)
    try:
        values = [int(text[i:i + 2], 16) for i in range(1, len(text), 2)]
    except ValueError:
        raise shapes.ShapeError("bad colour %r" % text)
    return tuple(values + [255] * (4 - len(values)))


def coverage(polygons, width, height, fit="box"):
    """Share of each pixel inside the polygons (non-zero rule), row by row."""
    sx, sy = width / float(shapes.BOX), height / float(shapes.ASCENT - shapes.DESCENT)
    dx = dy = 0.0
    if fit != "box":
        sx = sy = (min if fit == "square" else max)(sx, sy)
        dx = (width - shapes.BOX * sx) / 2.0
        dy = (height - (shapes.ASCENT - shapes.DESCENT) * sy) / 2.0
    edges = []
    for poly in polygons:
        pts = [(dx + x * sx, dy + (shapes.ASCENT - y) * sy) for x, y in poly]
        for i, (x1, y1) in enumerate(pts):
            x2, y2 = pts[(i + 1) % len(pts)]
            if y1 != y2:
                edges.append((x1, y1, x2, y2))
    grid = [[0] * width for _ in range(height)]
    n = _SAMPLES
    for row in range(height * n):
        y = (row + 0.5) / n
        crossings = []
        for x1, y1, x2, y2 in edges:
            if (y1 <= y < y2) or (y2 <= y < y1):
                x = x1 + (y - y1) * (x2 - x1) / (y2 - y1)
                crossings.append((x, 1 if y2 > y1 else -1))
        crossings.sort()
        winding = 0
        line = grid[row // n]
        for i, (x, w) in enumerate(crossings):
            winding += w
            if winding == 0 or i + 1 == len(crossings):
                continue
            start, end = x, crossings[i + 1][0]
            # The sub-columns whose centre lies in [start, end), a pixel at a time.
            lo = max(0, int(start * n), int(math.ceil(start * n - 0.5)))
            hi = min(width * n, int(end * n + 0.5), int(math.ceil(end * n - 0.5)))
            while lo < hi:
                pixel = lo // n
                step = min(hi, (pixel + 1) * n) - lo
                line[pixel] += step
                lo += step
    full = float(n * n)
    return [[min(1.0, c / full) for c in line] for line in grid]


def composite(cover, background, ink):
    """RGBA rows: the ink over the background by each pixel's coverage."""
    # Coverage takes few values (whole samples of a pixel): each is mixed once.
    mixed = {}

    def pixel(c):
        a_ink = ink[3] / 255.0 * c
        a_bg = background[3] / 255.0 * (1.0 - a_ink)
        a = a_ink + a_bg
        if a <= 0:
            return b"\0\0\0\0"
        rgb = [(ink[k] * a_ink + background[k] * a_bg) / a for k in range(3)]
        return bytes([int(round(v)) for v in rgb] + [int(round(a * 255))])

    rows = []
    for line in cover:
        out = bytearray()
        for c in line:
            p = mixed.get(c)
            if p is None:
                p = mixed[c] = pixel(c)
            out += p
        rows.append(bytes(out))
    return rows


def layers_of(drawing, ink):
    """The drawing's layers in painting order: (colour or None to erase, polygons)."""
    layers, rows, colour = [], [], ink
    for row in drawing.split(";") + ["ink end"]:
        words = row.split()
        if not words or words[0] != "ink":
            if words:
                rows.append(row)
            continue
        if len(words) != 2:
            raise shapes.ShapeError("ink takes one colour or none")
        if rows:
            layers.append((colour, shapes.parse_drawing(";".join(rows))))
        elif layers or colour is not ink:
            raise shapes.ShapeError("an ink row with nothing drawn in it")
        if words[1] != "end":
            colour = None if words[1] == "none" else parse_colour(words[1])
        rows = []
    if not layers:
        raise shapes.ShapeError("empty drawing")
    if layers[0][0] is None:
        raise shapes.ShapeError("nothing drawn for ink none to erase")
    return layers


def paint(canvas, cover, ink):
    """Lays one layer's coverage over the canvas (rows of RGBA byte strings)."""
    mixed = {}

    def pixel(below, c):
        r, g, b, a = below
        a_bg = a / 255.0
        if ink is None:
            out = a_bg * (1.0 - c)
            return bytes([r, g, b, int(round(out * 255))]) if out > 0 else b"\0\0\0\0"
        a_ink = ink[3] / 255.0 * c
        a_out = a_ink + a_bg * (1.0 - a_ink)
        if a_out <= 0:
            return b"\0\0\0\0"
        rgb = [(ink[k] * a_ink + below[k] * a_bg * (1.0 - a_ink)) / a_out for k in range(3)]
        return bytes([int(round(v)) for v in rgb] + [int(round(a_out * 255))])

    rows = []
    for line, cov in zip(canvas, cover):
        out = bytearray()
        for i, c in enumerate(cov):
            below = line[4 * i:4 * i + 4]
            if c <= 0:
                out += below
                continue
            key = (below, c)
            p = mixed.get(key)
            if p is None:
                p = mixed[key] = pixel(below, c)
            out += p
        rows.append(bytes(out))
    return rows


def png_bytes(rows, width, height):
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    raw = b"".join(b"\0" + r for r in rows)
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def ico_bytes(rows, width, height):
    # One PNG-compressed image, which every reader of the format since 2007 takes.
    png = png_bytes(rows, width, height)
    return (struct.pack("<HHH", 0, 1, 1)
            + struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(png), 22)
            + png)


def _palette_index(pixel, levels):
    r, g, b, a = pixel
    if a < 128:
        return 0
    return 1 + min(range(len(levels)), key=lambda i: sum((levels[i][k] - (r, g, b)[k]) ** 2
                                                         for k in range(3)))


def _lzw_plain(indices):
    # Literal codes only, with a clear code often enough that the code width
    # stays at 9 bits: valid GIF data without a real compressor.
    clear, end = 256, 257
    codes = []
    for i, v in enumerate(indices):
        if i % 250 == 0:
            codes.append(clear)
        codes.append(v)
    codes.append(end)
    bits, nbits, out = 0, 0, bytearray()
    for c in codes:
        bits |= c << nbits
        nbits += 9
        while nbits >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8
    if nbits:
        out.append(bits & 0xFF)
    blocks = bytearray()
    for i in range(0, len(out), 255):
        part = out[i:i + 255]
        blocks += bytes([len(part)]) + part
    return bytes(blocks) + b"\0"


def gif_bytes(frames, width, height, background, ink, delay_cs=10):
    # Palette: 0 transparent, then 32 steps from the background (or white) to the ink.
    base = background[:3] if background[3] else (255, 255, 255)
    levels = [tuple(int(round(base[k] + (ink[k] - base[k]) * i / 31.0)) for k in range(3))
              for i in range(32)]
    palette = bytes([0, 0, 0]) + b"".join(bytes(c) for c in levels)
    palette += b"\0" * (256 * 3 - len(palette))
    out = bytearray(b"GIF89a" + struct.pack("<HHBBB", width, height, 0xF7, 0, 0) + palette)
    out += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"  # loop for ever
    for rows in frames:
        indices = [_palette_index(tuple(r[i:i + 4]), levels)
                   for r in rows for i in range(0, len(r), 4)]
        out += b"\x21\xF9\x04" + struct.pack("<BHBB", 0x09, delay_cs, 0, 0)
        out += b"\x2C" + struct.pack("<HHHHB", 0, 0, width, height, 0)
        out += bytes([8]) + _lzw_plain(indices)
    out += b"\x3B"
    return bytes(out)


def draw(row_words, drawing):
    path, size, bg_text, ink_text = row_words[:4]
    options = dict(w.split("=", 1) for w in row_words[4:] if "=" in w)
    try:
        width, height = [int(v) for v in size.lower().split("x")]
    except ValueError:
        raise shapes.ShapeError("bad size %r" % size)
    ext = os.path.splitext(path)[1].lower()
    # Full-window backgrounds come at their design size; animations stay small.
    limit = 4096 if ext == ".png" else 1024
    if not (0 < width <= limit and 0 < height <= limit):
        raise shapes.ShapeError("size %r out of range" % size)
    background = (0, 0, 0, 0) if bg_text == "none" else parse_colour(bg_text)
    ink = parse_colour(ink_text)
    layers = layers_of(drawing, ink)
    polygons = layers[0][1]
    fit = options.get("fit", "box")
    if fit not in ("box", "square", "cover"):
        raise shapes.ShapeError("fit is box, square or cover")
    if ext == ".gif":
        if len(layers) > 1:
            raise shapes.ShapeError("a .gif is drawn in one ink")
        count = int(options.get("frames", "1"))
        if not 1 <= count <= 64:
            raise shapes.ShapeError("frames must lie between 1 and 64")
        frames = [composite(coverage(shapes.rotated(polygons, 360.0 * i / count), width, height,
                                     fit), background, ink) for i in range(count)]
        return gif_bytes(frames, width, height, background, ink)
    rows = composite(coverage(polygons, width, height, fit), background, layers[0][0])
    for colour, more in layers[1:]:
        rows = paint(rows, coverage(more, width, height, fit), colour)
    if ext == ".png":
        return png_bytes(rows, width, height)
    if ext == ".ico":
        if width > 256 or height > 256:
            raise shapes.ShapeError("an icon is at most 256 x 256")
        return ico_bytes(rows, width, height)
    raise shapes.ShapeError("unknown picture kind %r" % ext)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--output-dir", required=True)
    ap.add_argument("--list")
    ap.add_argument("tables", nargs="+")
    args = ap.parse_args()
    written = {}
    try:
        for table in args.tables:
            for number, words, drawing in shapes.read_table(table, 4):
                where = "%s:%d" % (table, number)
                path = words[0]
                if path.startswith("/") or ".." in path.split("/"):
                    raise shapes.ShapeError("%s: %r must stay below the output folder"
                                            % (where, path))
                if path in written:
                    raise shapes.ShapeError("%s: %s already drawn in %s"
                                            % (where, path, written[path]))
                try:
                    data = draw(words, drawing)
                except shapes.ShapeError as e:
                    raise shapes.ShapeError("%s: %s" % (where, e))
                target = os.path.join(args.output_dir, path)
                os.makedirs(os.path.dirname(target), exist_ok=True)
                with open(target + ".tmp", "wb") as f:
                    f.write(data)
                os.replace(target + ".tmp", target)
                written[path] = where
    except (OSError, shapes.ShapeError) as e:
        print("make_pictures: %s" % e, file=sys.stderr)
        return 1
    if args.list:
        with open(args.list, "w", encoding="utf-8") as f:
            for path in written:
                f.write(path + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
