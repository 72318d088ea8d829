#!/usr/bin/python3
"""Builds the client's icon font from glyph tables of our own.

    make_iconfont.py --output iconfont.ttf [--family NAME] [--manifest FILE] TABLE...

Each table row is a private-use code point (hex, with or without "U+"), a
glyph name, ":" and a drawing in the shape language of shapes.py, e.g.

    E6C5 wrong : ring 512 384 448 72 ; cross 512 384 170 76

A code point listed twice, in one table or in two, is an error: two areas
would otherwise fight over one glyph. The manifest, when asked for, lists
every code point written, one "U+XXXX name" a line.
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from fontTools.fontBuilder import FontBuilder  # noqa: E402
from fontTools.pens.ttGlyphPen import TTGlyphPen  # noqa: E402

import shapes  # noqa: E402

# Fixed time stamps keep the file the same from build to build.
_FIXED_TIME = 0


def read_glyphs(tables):
    glyphs = {}
    for table in tables:
        for number, words, drawing in shapes.read_table(table, 2):
            text = words[0].upper()
            if text.startswith("U+"):
                text = text[2:]
            try:
                code = int(text, 16)
            except ValueError:
                raise shapes.ShapeError("%s:%d: bad code point %r" % (table, number, words[0]))
            if not 0xE000 <= code <= 0xF8FF:
                raise shapes.ShapeError("%s:%d: U+%04X is not a private-use code point"
                                        % (table, number, code))
            if code in glyphs:
                raise shapes.ShapeError("%s:%d: U+%04X already drawn in %s"
                                        % (table, number, code, glyphs[code][2]))
            try:
                polygons = shapes.parse_drawing(drawing)
            except shapes.ShapeError as e:
                raise shapes.ShapeError("%s:%d: %s" % (table, number, e))
            glyphs[code] = (words[1], polygons, "%s:%d" % (table, number))
    return glyphs


def glyph_of(polygons):
    pen = TTGlyphPen(None)
    for poly in polygons:
        pts = [(round(x), round(y)) for x, y in poly]
        pen.moveTo(pts[0])
        for p in pts[1:]:
            pen.lineTo(p)
        pen.closePath()
    return pen.glyph(), min(round(x) for poly in polygons for x, _ in poly)


def build(glyphs, family, output):
    order = [".notdef", "space"]
    cmap = {0x20: "space"}
    outlines = {".notdef": TTGlyphPen(None).glyph(), "space": TTGlyphPen(None).glyph()}
    metrics = {".notdef": (shapes.BOX, 0), "space": (shapes.BOX, 0)}
    for code in sorted(glyphs):
        name = "uni%04X" % code
        glyph, lsb = glyph_of(glyphs[code][1])
        order.append(name)
        cmap[code] = name
        outlines[name] = glyph
        metrics[name] = (shapes.BOX, lsb)

    fb = FontBuilder(shapes.BOX, isTTF=True)
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap(cmap)
    fb.setupGlyf(outlines)
    fb.setupHorizontalMetrics(metrics)
    fb.setupHorizontalHeader(ascent=shapes.ASCENT, descent=shapes.DESCENT)
    fb.setupNameTable({"familyName": family, "styleName": "Regular"})
    fb.setupOS2(sTypoAscender=shapes.ASCENT, sTypoDescender=shapes.DESCENT, sTypoLineGap=0,
                usWinAscent=shapes.ASCENT, usWinDescent=-shapes.DESCENT,
                achVendID="KTVO", fsType=0)
    fb.setupPost()
    fb.font["head"].created = _FIXED_TIME
    fb.font["head"].modified = _FIXED_TIME
    tmp = output + ".tmp"
    fb.save(tmp)
    os.replace(tmp, output)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--output", required=True)
    ap.add_argument("--family", default="iconfont")
    ap.add_argument("--manifest")
    ap.add_argument("tables", nargs="+")
    args = ap.parse_args()
    try:
        glyphs = read_glyphs(args.tables)
    except (OSError, shapes.ShapeError) as e:
        print("make_iconfont: %s" % e, file=sys.stderr)
        return 1
    os.makedirs(os.path.dirname(os.path.abspath(args.output)), exist_ok=True)
    build(glyphs, args.family, args.output)
    if args.manifest:
        with open(args.manifest, "w", encoding="utf-8") as f:
            for code in sorted(glyphs):
                f.write("U+%04X %s\n" % (code, glyphs[code][0]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
