#!/usr/bin/python3
"""Draws the classroom's animations (GIF and APNG) with the ffmpeg program.

    make_movies.py --output-dir DIR TABLE...

Each table row is a file path below DIR (ending in .gif or .apng), a size
"WxH", "frames=N", an ink colour "#RRGGBB" and a background ("none" for a
transparent APNG, else "#RRGGBB"), and optionally, in any order, "plays=N" for
an APNG (how often it plays; 0, the default, for ever), "shape=disc",
"shape=ring" or "shape=petals", "centre=X,Y" (the shape's centre as fractions
of the width and height; 0.5,0.5 by default) and "radius=A,B" (fractions of
the shorter side: the disc's smallest and largest radius, 0.18,0.40 by
default, so that a text the client lays over the picture stays inside it; the
ring's and the petals' first and last distance from the centre, 0.2,0.48 by
default), and for the petals "clear=W,H" (a rectangle of those fractions of
the picture, centred, where none is drawn: what the picture is laid over
stays in sight). A row may end in ":" and a drawing in the shape language of
shapes.py (make_pictures.py's, the row's ink its first colour), drawn still
over the moving shape.

The moving shapes are made by ffmpeg's lavfi sources: a disc of the ink
colour that grows and shrinks once over the frames, a ring that bursts
outwards and leaves the middle free, or petals that fly outwards along sixteen
rays, on the background. Nothing is downloaded.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import make_pictures  # noqa: E402
import shapes  # noqa: E402

RATE = 10
PETALS = 16

DISC = {"centre": (0.5, 0.5), "radius": (0.18, 0.40)}
BURST = {"centre": (0.5, 0.5), "radius": (0.2, 0.48)}


def fractions(text, where):
    values = tuple(float(v) for v in text.split(","))
    if len(values) != 2 or not all(0 <= v <= 1 for v in values):
        raise ValueError("%s: expected two fractions, got %r" % (where, text))
    return values


def parse_row(line, where):
    head, _, drawing = line.partition(":")
    fields = head.split()
    plays = 0
    shape = "disc"
    given = {}
    while len(fields) > 5 and "=" in fields[-1]:
        key, _, value = fields.pop().partition("=")
        if key == "plays":
            plays = int(value)
        elif key == "shape" and value in ("disc", "ring", "petals"):
            shape = value
        elif key in ("centre", "radius", "clear"):
            given[key] = fractions(value, where)
        else:
            raise ValueError("%s: unknown option %s=%s" % (where, key, value))
    disc = dict(DISC if shape == "disc" else BURST)
    disc.update(given)
    if "clear" in disc and shape != "petals":
        raise ValueError("%s: only petals keep a rectangle clear" % where)
    if disc["radius"][0] > disc["radius"][1]:
        raise ValueError("%s: the smallest radius is above the largest" % where)
    drawing = drawing.strip()
    if ":" in line and not drawing:
        raise ValueError("%s: nothing drawn after ':'" % where)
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
    return path, width, height, count, ink, background, plays, shape, disc, drawing


def channel(colour, i):
    return int(colour[1 + 2 * i:3 + 2 * i], 16)


def petals(disc, period):
    """Inside a petal: discs flying outwards along sixteen turning rays, their
    distance a fraction of the width across and of the height up and down.
    Each pixel looks at the petal of its own ray only (its angle rounded to a
    ray), so the test costs one term, not sixteen. A petal whose middle lies in
    the clear rectangle (or within its size of it) is not drawn at all."""
    near, far = disc["radius"]
    cx, cy = "W*%f" % disc["centre"][0], "H*%f" % disc["centre"][1]
    step = "(2*PI/%d)" % PETALS
    turn = "(0.5*T/%f)" % period
    ray = "round((atan2((Y-%s)/H,(X-%s)/W)-%s)/%s)" % (cy, cx, turn, step)
    angle = "(%s+%s*%s)" % (turn, ray, step)
    r = "(%f+%f*T/%f)" % (near, far - near, period)
    px, py = "(%s+W*%s*cos%s)" % (cx, r, angle), "(%s+H*%s*sin%s)" % (cy, r, angle)
    size = "(min(W,H)*(0.032+0.01*mod(%s,2)))" % ray
    inside = "lte(hypot(X-%s,Y-%s),%s)" % (px, py, size)
    if "clear" in disc:
        w, h = disc["clear"]
        inside += "*not(between(%s,W*%f-%s,W*%f+%s)*between(%s,H*%f-%s,H*%f+%s))" % (
            px, 0.5 - w / 2, size, 0.5 + w / 2, size, py, 0.5 - h / 2, size, 0.5 + h / 2, size)
    return inside


def graph(width, height, count, ink, background, shape="disc", disc=None, still=None):
    disc = disc or (DISC if shape == "disc" else BURST)
    period = float(count) / RATE
    if shape == "ring":
        # A ring a tenth of the size thick, bursting from the first distance to the last.
        near, far = disc["radius"]
        outer = "min(W,H)*(%f+%f*T/%f)" % (near, far - near, period)
        inside = "between(hypot(X-W*%f,Y-H*%f),%s-min(W,H)*0.1,%s)" % (
            disc["centre"][0], disc["centre"][1], outer, outer)
    elif shape == "petals":
        inside = petals(disc, period)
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
    if background == "none":
        # Transparent outside: the colour is the ink everywhere, the shape is alpha.
        parts = ["%s=%d" % (name, fg[i]) for i, name in enumerate("rgb")]
        parts.append("a='if(%s,255,0)'" % inside)
        fmt = "rgba"
    else:
        parts = ["%s='if(%s,%d,%d)'" % (name, inside, fg[i], bg[i]) for i, name in enumerate("rgb")]
        fmt = "rgb24"
    chain = "color=c=black:s=%dx%d:r=%d:d=%f,format=%s,geq=%s" % (width, height, RATE,
                                                                 float(count) / RATE, fmt,
                                                                 ":".join(parts))
    if still:
        chain += "[moving];movie='%s',format=rgba[still];[moving][still]overlay,format=%s" % (
            still, fmt)
    if background != "none":
        # Flat colours: a small palette without dithering keeps the GIF small.
        chain += (",split[a][b];[a]palettegen=max_colors=%d[p];[b][p]paletteuse=dither=none[out0]"
                  % (32 if still else 8))
    return chain


def draw_still(folder, width, height, ink, drawing):
    """The drawing as a transparent PNG of the movie's size (the box scaled alike both ways,
    covering it), for ffmpeg to lay over the moving shape."""
    path = os.path.join(folder, "still.png")
    data = make_pictures.draw([path, "%dx%d" % (width, height), "none", ink, "fit=cover"], drawing)
    with open(path, "wb") as f:
        f.write(data)
    return path


def draw(ffmpeg, out, width, height, count, ink, background, plays=0, shape="disc", disc=None,
         drawing=""):
    with tempfile.TemporaryDirectory(prefix="ktvo-movie-") as folder:
        still = draw_still(folder, width, height, ink, drawing) if drawing else None
        encode(ffmpeg, out, count, background, plays,
               graph(width, height, count, ink, background, shape, disc, still))


def encode(ffmpeg, out, count, background, plays, chain):
    args = [ffmpeg, "-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i", chain,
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
    try:
        draw_tables(ffmpeg, opts, seen)
    except (ValueError, shapes.ShapeError) as e:
        print("make_movies.py: %s" % e, file=sys.stderr)
        return 1
    return 0


def draw_tables(ffmpeg, opts, seen):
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
                try:
                    draw(ffmpeg, os.path.join(opts.output_dir, row[0]), *row[1:])
                except shapes.ShapeError as e:
                    raise ValueError("%s:%d: %s" % (table, number, e))


if __name__ == "__main__":
    sys.exit(main())
