#!/usr/bin/python3
"""Draws the combo-box arrow (images/down_arrow.png): a filled triangle in
#446399 on a transparent 12 x 8 canvas, edges smoothed by 4 x 4 supersampling.
Run it from this folder when the picture needs to change."""
import struct
import zlib

W, H, S = 12, 8, 4
COLOUR = (0x44, 0x63, 0x99)


def inside(x, y):
    # Triangle with its base along the top (y = 1) and its tip at (6, 7).
    if y < 1.0 or y > 7.0:
        return False
    half = 5.0 * (7.0 - y) / 6.0
    return abs(x - 6.0) <= half


def pixel_alpha(px, py):
    hits = sum(inside(px + (i + 0.5) / S, py + (j + 0.5) / S)
               for i in range(S) for j in range(S))
    return round(255 * hits / (S * S))


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def main():
    rows = b""
    for y in range(H):
        rows += b"\x00" + b"".join(bytes(COLOUR + (pixel_alpha(x, y),)) for x in range(W))
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(rows, 9))
    png += chunk(b"IEND", b"")
    with open("images/down_arrow.png", "wb") as f:
        f.write(png)


if __name__ == "__main__":
    main()
