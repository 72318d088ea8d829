#!/usr/bin/python3
"""Writes a tiny TrueType font with the two glyphs the web view draws from the
client's icon font: U+E653 (close, a cross) and U+E6FC (refresh, an open ring
with an arrow head). Only for the tests; the client brings its own font.

Usage: make_test_iconfont.py OUTPUT.ttf
"""
import math
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

UPM = 1000
FAMILY = "KtVoTestIcons"


def polygon(pen, points):
    pen.moveTo(points[0])
    for p in points[1:]:
        pen.lineTo(p)
    pen.closePath()


def rotated_bar(cx, cy, length, width, angle):
    c, s = math.cos(angle), math.sin(angle)
    hl, hw = length / 2, width / 2
    corners = [(-hl, -hw), (-hl, hw), (hl, hw), (hl, -hw)]
    return [(round(cx + x * c - y * s), round(cy + x * s + y * c)) for x, y in corners]


def close_glyph():
    pen = TTGlyphPen(None)
    polygon(pen, rotated_bar(500, 350, 700, 110, math.pi / 4))
    polygon(pen, rotated_bar(500, 350, 700, 110, -math.pi / 4))
    return pen.glyph()


def refresh_glyph():
    pen = TTGlyphPen(None)
    cx, cy, r_out, r_in = 500, 350, 360, 260
    start, end, steps = math.radians(40), math.radians(330), 40
    outer = [(cx + r_out * math.cos(start + (end - start) * i / steps),
              cy + r_out * math.sin(start + (end - start) * i / steps)) for i in range(steps + 1)]
    inner = [(cx + r_in * math.cos(start + (end - start) * i / steps),
              cy + r_in * math.sin(start + (end - start) * i / steps)) for i in range(steps + 1)]
    # Clockwise outline: along the inner arc, back along the outer one.
    band = inner + outer[::-1]
    polygon(pen, [(round(x), round(y)) for x, y in band])
    tip = start
    mid = (cx + (r_out + r_in) / 2 * math.cos(tip), cy + (r_out + r_in) / 2 * math.sin(tip))
    head = [(mid[0] + 140 * math.cos(tip), mid[1] + 140 * math.sin(tip)),
            (mid[0] - 140 * math.cos(tip), mid[1] - 140 * math.sin(tip)),
            (mid[0] + 170 * math.sin(tip), mid[1] - 170 * math.cos(tip))]
    polygon(pen, [(round(x), round(y)) for x, y in head])
    return pen.glyph()


def main(out):
    fb = FontBuilder(UPM, isTTF=True)
    names = [".notdef", "close", "refresh"]
    fb.setupGlyphOrder(names)
    fb.setupCharacterMap({0xE653: "close", 0xE6FC: "refresh"})
    empty = TTGlyphPen(None)
    polygon(empty, [(100, 0), (100, 700), (600, 700), (600, 0)])
    fb.setupGlyf({".notdef": empty.glyph(), "close": close_glyph(), "refresh": refresh_glyph()})
    fb.setupHorizontalMetrics({n: (1000, 0) for n in names})
    fb.setupHorizontalHeader(ascent=850, descent=-150)
    fb.setupNameTable({"familyName": FAMILY, "styleName": "Regular"})
    fb.setupOS2(sTypoAscender=850, sTypoDescender=-150, usWinAscent=850, usWinDescent=150)
    fb.setupPost()
    fb.save(out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
