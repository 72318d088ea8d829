"""Shapes of our own icon art, shared by the icon font and the placeholder pictures.

A drawing is a list of shape rows separated by ";", each a shape name and its
numbers, in a 1024-unit box with y up: x 0..1024, y -128..896 (the font's
descent to ascent), centre (512, 384). Every shape becomes closed polygons;
filled areas run clockwise and holes counter-clockwise, so overlapping parts
join under the non-zero rule of TrueType and of our rasteriser alike.

    disc  cx cy r            filled circle
    ring  cx cy r w          circle outline, r outside, w thick
    oval  cx cy rx ry        filled ellipse
    arc   cx cy r w a1 a2    part of a ring from angle a1 to a2 (degrees,
                             counter-clockwise from the right), r outside, w thick
    rect  x y w h            filled rectangle, (x, y) its lower left corner
    rrect x y w h r          the same with corners rounded to radius r
    bar   x1 y1 x2 y2 w      straight stroke of width w with square ends
    cross cx cy h w          two diagonal bars through the centre, half length h
    plus  cx cy h w          a horizontal and a vertical bar, half length h
    poly  x1 y1 x2 y2 ...    filled polygon through the points
"""

import math

BOX = 1024
ASCENT = 896
DESCENT = -128
CENTRE = (512.0, 384.0)
_CIRCLE_STEPS = 48


class ShapeError(ValueError):
    pass


def _signed_area(points):
    area = 0.0
    for i, (x1, y1) in enumerate(points):
        x2, y2 = points[(i + 1) % len(points)]
        area += x1 * y2 - x2 * y1
    return area / 2.0


def _oriented(points, clockwise):
    # y up: a positive area runs counter-clockwise.
    if (_signed_area(points) < 0) != clockwise:
        points = list(reversed(points))
    return points


def _circle(cx, cy, r):
    return [(cx + r * math.cos(2 * math.pi * i / _CIRCLE_STEPS),
             cy + r * math.sin(2 * math.pi * i / _CIRCLE_STEPS)) for i in range(_CIRCLE_STEPS)]


def _arc_points(cx, cy, r, a1, a2):
    steps = max(2, int(math.ceil(abs(a2 - a1) / 360.0 * _CIRCLE_STEPS)) + 1)
    return [(cx + r * math.cos(math.radians(a1 + (a2 - a1) * i / (steps - 1))),
             cy + r * math.sin(math.radians(a1 + (a2 - a1) * i / (steps - 1))))
            for i in range(steps)]


def _rounded_rect(x, y, w, h, r):
    r = max(0.0, min(r, w / 2.0, h / 2.0))
    if r == 0:
        return [(x, y), (x, y + h), (x + w, y + h), (x + w, y)]
    corners = [(x + w - r, y + r, -90), (x + w - r, y + h - r, 0), (x + r, y + h - r, 90),
               (x + r, y + r, 180)]
    points = []
    for cx, cy, start in corners:
        points += _arc_points(cx, cy, r, start, start + 90)
    return points


def _bar(x1, y1, x2, y2, w):
    dx, dy = x2 - x1, y2 - y1
    length = math.hypot(dx, dy)
    if length == 0:
        raise ShapeError("bar of zero length")
    ux, uy = dx / length * w / 2, dy / length * w / 2
    # Square ends: the stroke reaches half its width past both points.
    x1, y1, x2, y2 = x1 - ux, y1 - uy, x2 + ux, y2 + uy
    return [(x1 - uy, y1 + ux), (x2 - uy, y2 + ux), (x2 + uy, y2 - ux), (x1 + uy, y1 - ux)]


def _arity(name, nums, count, at_least=False):
    if (len(nums) < count) if at_least else (len(nums) != count):
        raise ShapeError("%s takes %s%d numbers, got %d"
                         % (name, "at least " if at_least else "", count, len(nums)))


def shape_contours(name, nums):
    """One shape row as (points, clockwise) contours."""
    if name == "disc":
        _arity(name, nums, 3)
        return [(_circle(*nums), True)]
    if name == "ring":
        _arity(name, nums, 4)
        cx, cy, r, w = nums
        if not 0 < w < r:
            raise ShapeError("ring thickness must lie between 0 and the radius")
        return [(_circle(cx, cy, r), True), (_circle(cx, cy, r - w), False)]
    if name == "oval":
        _arity(name, nums, 4)
        cx, cy, rx, ry = nums
        if rx <= 0 or ry <= 0:
            raise ShapeError("an oval needs two radii above 0")
        return [([(cx + rx * math.cos(2 * math.pi * i / _CIRCLE_STEPS),
                   cy + ry * math.sin(2 * math.pi * i / _CIRCLE_STEPS))
                  for i in range(_CIRCLE_STEPS)], True)]
    if name == "arc":
        _arity(name, nums, 6)
        cx, cy, r, w, a1, a2 = nums
        if not 0 < w < r:
            raise ShapeError("arc thickness must lie between 0 and the radius")
        if not 0 < a2 - a1 < 360:
            raise ShapeError("an arc runs counter-clockwise, less than a full turn")
        return [(_arc_points(cx, cy, r, a1, a2) + _arc_points(cx, cy, r - w, a2, a1), True)]
    if name == "rect":
        _arity(name, nums, 4)
        x, y, w, h = nums
        return [([(x, y), (x, y + h), (x + w, y + h), (x + w, y)], True)]
    if name == "rrect":
        _arity(name, nums, 5)
        x, y, w, h, r = nums
        if w <= 0 or h <= 0:
            raise ShapeError("a rounded rectangle needs a width and a height above 0")
        return [(_rounded_rect(x, y, w, h, r), True)]
    if name == "bar":
        _arity(name, nums, 5)
        return [(_bar(*nums), True)]
    if name == "cross":
        _arity(name, nums, 4)
        cx, cy, h, w = nums
        return [(_bar(cx - h, cy - h, cx + h, cy + h, w), True),
                (_bar(cx - h, cy + h, cx + h, cy - h, w), True)]
    if name == "plus":
        _arity(name, nums, 4)
        cx, cy, h, w = nums
        return [(_bar(cx - h, cy, cx + h, cy, w), True), (_bar(cx, cy - h, cx, cy + h, w), True)]
    if name == "poly":
        _arity(name, nums, 6, at_least=True)
        if len(nums) % 2:
            raise ShapeError("poly takes pairs of numbers")
        return [(list(zip(nums[0::2], nums[1::2])), True)]
    raise ShapeError("unknown shape %r" % name)


def parse_drawing(text):
    """A drawing text as a list of closed polygons, each correctly oriented."""
    polygons = []
    for row in text.split(";"):
        words = row.split()
        if not words:
            continue
        try:
            nums = [float(w) for w in words[1:]]
        except ValueError:
            raise ShapeError("not a number in %r" % row.strip())
        for points, clockwise in shape_contours(words[0], nums):
            polygons.append(_oriented(points, clockwise))
    if not polygons:
        raise ShapeError("empty drawing")
    return polygons


def rotated(polygons, degrees):
    """The polygons turned about the box centre (clockwise on screen)."""
    a = -math.radians(degrees)
    c, s = math.cos(a), math.sin(a)
    cx, cy = CENTRE
    return [[(cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c) for x, y in poly]
            for poly in polygons]


def read_table(path, key_words):
    """Rows of a table file: `key_words` leading words, a ":" and a drawing.

    Blank lines and lines starting with "#" are skipped (colours use "#" too, so
    there are no comments at the end of a row). Yields (line number, words, drawing).
    """
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            head, sep, drawing = line.partition(":")
            words = head.split()
            if not sep or len(words) < key_words:
                raise ShapeError("%s:%d: expected %d words, ':' and a drawing"
                                 % (path, number, key_words))
            yield number, words, drawing
