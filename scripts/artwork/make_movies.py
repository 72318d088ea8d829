#!/usr/bin/python3
"""Draws the classroom's animations (GIF and APNG) with the ffmpeg program.

    make_movies.py --output-dir DIR TABLE...

Each table row is a file path below DIR (ending in .gif or .apng), a size
"WxH", "frames=N", an ink colour "#RRGGBB" and a background ("none" for a
transparent APNG, else "#RRGGBB"), and optionally, in any order, "plays=N" for
an APNG (how often it plays; 0, the default, for ever), "shape=disc" or
"shape=ring", and for the disc "centre=X,Y" (its centre as fractions of the
width and height; 0.5,0.5 by default) and "radius=A,B" (its smallest and
largest radius as fractions of the shorter side; 0.18,0.40 by default), so
that a text the client lays over the picture stays inside the disc. The
drawing is ours, made by ffmpeg's lavfi sources: a disc of the ink colour that
grows and shrinks once over the frames, or a ring that bursts outwards and
leaves the middle free, on the background. Nothing is downloaded.
"""

import argparse
import os
import shutil
import subprocess
import sys

RATE = 10


DISC = {"centre": (0.5, 0.5), "radius": (0.18, 0.40)}


def fractions(text, where):
    values = tuple(float(v) for v in text.split(","))
    if len(values) != 2 or not all(0 <= v <= 1 for v in values):
        raise ValueError("%s: expected two fractions, got %r" % (where, text))
    return values


def parse_row(line, where):
    fields = line.split()
    plays = 0
    shape = "disc"
    disc = dict(DISC)
    while len(fields) > 5 and "=" in fields[-1]:
        key, _, value = fields.pop().partition("=")
        if key == "plays":
            plays = int(value)
        elif key == "shape" and value in ("disc", "ring"):
            shape = value
        elif key in disc:
            disc[key] = fractions(value, where)
        else:
            raise ValueError("%s: unknown option %s=%s" % (where, key, value))
    if disc["radius"][0] > disc["radius"][1]:
        raise ValueError("%s: the smallest radius is above the largest" % where)
    if len(fields) != 5:
        raise ValueError("%s: expected 5 fields, got %r" % (where, line))
    path, size, frames, ink, background = fields
    if plays < 0 or (plays and not path.endswith(".apng")):
        raise ValueError("%s: plays=%d needs an APNG and a count of 0 or more" % (where, plays))
    if not (path.endswith(".gif") or path.endswith(".apng")):
        raise ValueError("%s: %s is neither .gif nor .apng" % (where, path))
    width, height = (int(v) for v in size.split("x"))
    if not frames.startswith("frames="):
        raise ValueError("%s: bad frame count %r" % (where, frames))
    count = int(frames[len("frames="):])
    for colour in (ink, background):
        if colour != "none" and (not colour.startswith("#") or len(colour) != 7):
            raise ValueError("%s: bad colour %r" % (where, colour))
    if background == "none" and path.endswith(".gif"):
        raise ValueError("%s: a GIF needs a background colour" % where)
    return path, width, height, count, ink, background, plays, shape, disc


def channel(colour, i):
    return int(colour[1 + 2 * i:3 + 2 * i], 16)


def graph(width, height, count, ink, background, shape="disc", disc=None):
    disc = disc or DISC
    period = float(count) / RATE
    if shape == "ring":
        # A ring a tenth of the size thick, from a fifth to just inside the edge.
        outer = "min(W,H)*(0.2+0.28*T/%f)" % period
        inside = "between(hypot(X-W/2,Y-H/2),%s-min(W,H)*0.1,%s)" % (outer, outer)
    else:
        # The disc's radius follows half a sine over the run: small, big, small.
        small, big = disc["radius"]
        radius = "min(W,H)*(%f+%f*sin(PI*T/%f))" % (small, big - small, period)
        inside = "lte(hypot(X-W*%f,Y-H*%f),%s)" % (disc["centre"][0], disc["centre"][1], radius)
    if background == "none":
        bg = (0, 0, 0)
    else:
        bg = tuple(channel(background, i) for i in range(3))
    fg = tuple(channel(ink, i) for i in range(3))
    parts = ["%s='if(%s,%d,%d)'" % (name, inside, fg[i], bg[i]) for i, name in enumerate("rgb")]
    if background == "none":
        parts.append("a='if(%s,255,0)'" % inside)
        fmt = "rgba"
    else:
        fmt = "rgb24"
    chain = "color=c=black:s=%dx%d:r=%d:d=%f,format=%s,geq=%s" % (width, height, RATE,
                                                                 float(count) / RATE, fmt,
                                                                 ":".join(parts))
    if background != "none":
        # Two flat colours: a small palette without dithering keeps the GIF small.
        chain += ",split[a][b];[a]palettegen=max_colors=8[p];[b][p]paletteuse=dither=none[out0]"
    return chain


def draw(ffmpeg, out, width, height, count, ink, background, plays=0, shape="disc", disc=None):
    args = [ffmpeg, "-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi",
            "-i", graph(width, height, count, ink, background, shape, disc),
            "-frames:v", str(count)]
    if out.endswith(".apng"):
        args += ["-pix_fmt", "rgba" if background == "none" else "rgb24", "-plays", str(plays),
                 "-f", "apng"]
    else:
        args += ["-loop", "0"]
    os.makedirs(os.path.dirname(out), exist_ok=True)
    tmp = out + ".part"
    subprocess.run(args + [tmp] if out.endswith(".apng") else args + ["-f", "gif", tmp],
                   check=True)
    os.replace(tmp, out)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--output-dir", required=True)
    parser.add_argument("tables", nargs="+")
    opts = parser.parse_args()
    ffmpeg = shutil.which("ffmpeg")
    if not ffmpeg:
        print("make_movies.py: the ffmpeg program is missing", file=sys.stderr)
        return 1
    seen = set()
    for table in opts.tables:
        with open(table, encoding="utf-8") as f:
            for number, line in enumerate(f, 1):
                line = line.strip()
                if not line or line.startswith("#"):
                    continue
                row = parse_row(line, "%s:%d" % (table, number))
                if row[0] in seen:
                    raise ValueError("%s:%d: %s listed twice" % (table, number, row[0]))
                seen.add(row[0])
                draw(ffmpeg, os.path.join(opts.output_dir, row[0]), *row[1:])
    return 0


if __name__ == "__main__":
    sys.exit(main())
