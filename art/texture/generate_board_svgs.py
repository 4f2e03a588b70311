#!/usr/bin/python3
"""Writes the board's pictures as SVG files beside this script.

Bricks, water and walls are drawn from one geometric model so that neighbouring pieces join
without seams: every piece is a window onto an endless shape (a plane with the cell's open
sides cut away), and its bands (outline, lit and shaded bevels, body) are that shape with its
sides moved inwards. A band along a side depends only on the distance to that side, so a piece
that continues a run matches its neighbour pixel for pixel; the rounding of an inner corner
stays inside its own piece. Textures inside (ripples, leaves) repeat with the piece size.

Run it after changing a colour or a size:  /usr/bin/python3 art/texture/generate_board_svgs.py
The build renders the SVG files; the generated PNG files are never committed.
"""

import math
import os
import random

OUT = os.path.dirname(os.path.abspath(__file__))
BIG = 1000  # far outside every picture: sides that continue reach it

QUARTER = 40
CELL = 80


def num(v):
    text = f"{v:.3f}".rstrip("0").rstrip(".")
    return "0" if text in ("", "-0") else text


def rrect(x0, y0, x1, y1, tl=0.0, tr=0.0, br=0.0, bl=0.0):
    """A closed path of a rectangle with its own radius at each corner."""
    p = [f"M{num(x0 + tl)},{num(y0)}", f"H{num(x1 - tr)}"]
    if tr > 0:
        p.append(f"A{num(tr)},{num(tr)} 0 0 1 {num(x1)},{num(y0 + tr)}")
    p.append(f"V{num(y1 - br)}")
    if br > 0:
        p.append(f"A{num(br)},{num(br)} 0 0 1 {num(x1 - br)},{num(y1)}")
    p.append(f"H{num(x0 + bl)}")
    if bl > 0:
        p.append(f"A{num(bl)},{num(bl)} 0 0 1 {num(x0)},{num(y1 - bl)}")
    p.append(f"V{num(y0 + tl)}")
    if tl > 0:
        p.append(f"A{num(tl)},{num(tl)} 0 0 1 {num(x0 + tl)},{num(y0)}")
    p.append("Z")
    return "".join(p)


FULL = rrect(-BIG, -BIG, BIG, BIG)


# ---------------------------------------------------------------------------------------------
# Shapes: functions of the insets (top, right, bottom, left) of the shape's sides from the
# piece's edges, returning an SVG path (even-odd fill). A side that continues beyond the piece
# ignores its inset; the insets of the sides that meet at an inner corner place that corner.

def convex(radius, a, b):
    """Radius of an outer corner whose two sides lie a and b inside the shape's outline."""
    return max(radius - (a + b) / 2, 0.0)


def concave(notch, a, b):
    """Radius of an inner corner whose two sides lie a and b inside the outline. notch is the
    rounding of the outline itself; it is kept below the margin so that the arc ends inside
    the piece and the straight sides leave it unbent."""
    return max(notch + min(a, b), 0.0)


def quarter_shape(kind, margins, radius, notch):
    """One 40 by 40 quarter of a brick or of water, as named by the quarter table. margins:
    the outline's insets; a side keeps the inset of the side it lies on, also where it bends
    round an inner corner."""
    q = QUARTER

    def at(insets):
        t, r, b, l = insets
        dt, dr, db, dl = (i - m for i, m in zip(insets, margins))
        top, right, bottom, left = t, q - r, q - b, l
        shapes = {
            "lt": lambda: rrect(left, top, BIG, BIG, tl=convex(radius, dt, dl)),
            "rt": lambda: rrect(-BIG, top, right, BIG, tr=convex(radius, dt, dr)),
            "rb": lambda: rrect(-BIG, -BIG, right, bottom, br=convex(radius, db, dr)),
            "lb": lambda: rrect(left, -BIG, BIG, bottom, bl=convex(radius, db, dl)),
            "t": lambda: rrect(-BIG, top, BIG, BIG),
            "b": lambda: rrect(-BIG, -BIG, BIG, bottom),
            "l": lambda: rrect(left, -BIG, BIG, BIG),
            "r": lambda: rrect(-BIG, -BIG, right, BIG),
            "c": lambda: FULL,
            "ltc": lambda: FULL + rrect(-BIG, -BIG, left, top, br=concave(notch, dl, dt)),
            "rtc": lambda: FULL + rrect(right, -BIG, BIG, top, bl=concave(notch, dr, dt)),
            "rbc": lambda: FULL + rrect(right, bottom, BIG, BIG, tl=concave(notch, dr, db)),
            "lbc": lambda: FULL + rrect(-BIG, bottom, left, BIG, tr=concave(notch, dl, db)),
        }
        return shapes[kind]()

    return at


def channel_shape():
    """A vertical run one cell wide: the water of a door channel (the "l" and "r" quarters)."""
    return lambda insets: rrect(insets[3], -BIG, CELL - insets[1], BIG)


def full_shape():
    return lambda insets: FULL


def wall_shape(open_sides, notches, radius, notch):
    """A wall cell: sides in open_sides ("n", "e", "s", "w") face open ground; corners in
    notches ("nw", "ne", "se", "sw") touch open ground only at their corner point."""
    c = CELL

    def at(insets):
        t, r, b, l = insets
        x0 = l if "w" in open_sides else -BIG
        x1 = c - r if "e" in open_sides else BIG
        y0 = t if "n" in open_sides else -BIG
        y1 = c - b if "s" in open_sides else BIG

        def corner(side_a, side_b, a, b_):
            return convex(radius, a, b_) if side_a in open_sides and side_b in open_sides else 0.0

        path = rrect(x0, y0, x1, y1, tl=corner("n", "w", t, l), tr=corner("n", "e", t, r),
                     br=corner("s", "e", b, r), bl=corner("s", "w", b, l))
        if "nw" in notches:
            path += rrect(-BIG, -BIG, l, t, br=concave(notch, l, t))
        if "ne" in notches:
            path += rrect(c - r, -BIG, BIG, t, bl=concave(notch, r, t))
        if "se" in notches:
            path += rrect(c - r, c - b, BIG, BIG, tl=concave(notch, r, b))
        if "sw" in notches:
            path += rrect(-BIG, c - b, l, BIG, tr=concave(notch, l, b))
        return path

    return at


# ---------------------------------------------------------------------------------------------
# Drawing a raised (or sunken) object from its shape.

class Svg:
    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.defs = []
        self.body = []
        self.next_id = 0

    def clip(self, path):
        self.next_id += 1
        cid = f"c{self.next_id}"
        self.defs.append(f'<clipPath id="{cid}"><path d="{path}" clip-rule="evenodd"/></clipPath>')
        return cid

    def add(self, element):
        self.body.append(element)

    def text(self):
        out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.width}" height="{self.height}" '
               f'viewBox="0 0 {self.width} {self.height}">']
        if self.defs:
            out.append("  <defs>")
            out.extend("    " + d for d in self.defs)
            out.append("  </defs>")
        out.extend("  " + b for b in self.body)
        out.append("</svg>")
        return "\n".join(out) + "\n"


def fill(path, colour, opacity=1.0):
    op = f' fill-opacity="{num(opacity)}"' if opacity < 1 else ""
    return f'<path d="{path}" fill="{colour}"{op} fill-rule="evenodd"/>'


def grow(insets, top=0.0, right=0.0, bottom=0.0, left=0.0):
    t, r, b, l = insets
    return (t + top, r + right, b + bottom, l + left)


def raised(svg, shape, base, outline, bevels, body, outline_opacity=1.0):
    """Draws shape, its outline at the insets base, as an outline band, bevel bands lit from
    the top left and the body.

    outline: (width, colour); bevels: list of (width, light, dark), outermost first: the dark
    colour fills the band along the bottom and right sides, the light one the top and left;
    body(svg, clip_id, path) draws the middle. outline_opacity: how much of what lies below
    shows through the outline band.
    """
    width, colour = outline
    # Only the band outside the first bevel stays visible of this fill.
    svg.add(fill(shape(base), colour, outline_opacity))
    insets = grow(base, width, width, width, width)
    for band, light, dark in bevels:
        svg.add(fill(shape(insets), dark))
        svg.add(fill(shape(grow(insets, right=band, bottom=band)), light))
        insets = grow(insets, band, band, band, band)
    inner = shape(insets)
    body(svg, svg.clip(inner), inner)


# ---------------------------------------------------------------------------------------------
# Bricks: white and light grey, so that the style's tint multiplies them into its colour.

BRICK_MARGIN = 2.0
BRICK_LIP = 4.0  # the block's front face, seen below its top
BRICK_RADIUS = 13.0
BRICK_NOTCH = BRICK_MARGIN - 1
BRICK_SHADOW = (1.5, 2.0)  # the shadow's offset to the right and down: within the margin
BRICK_OUTLINE = (2.5, "#555555")
QUARTER_NAMES = ["lt", "t", "l", "ltc", "c", "rt", "r", "rtc", "rb", "b", "rbc", "lb", "lbc"]


def brick_quarter(kind):
    svg = Svg(QUARTER, QUARTER)
    m = BRICK_MARGIN
    block = quarter_shape(kind, (m, m, m, m), BRICK_RADIUS, BRICK_NOTCH)
    dx, dy = BRICK_SHADOW
    svg.add(fill(block((m + dy, m - dx, m - dy, m + dx)), "#000000", 0.35))
    outline, colour = BRICK_OUTLINE
    svg.add(fill(block((m, m, m, m)), colour))
    svg.add(fill(block((m + outline,) * 4), "#9a9a9a"))
    # The top face ends a lip above the block's bottom edge; the lip shows as the front face.
    raised(svg, block, (m + outline, m + outline, m + outline + BRICK_LIP, m + outline),
           outline=(1.0, "#7a7a7a"),
           bevels=[(3.0, "#ffffff", "#bdbdbd"),
                   (2.0, "#f9f9f9", "#dcdcdc")],
           body=lambda s, cid, path: s.add(fill(path, "#ededed")))
    return svg.text()


def brick_outline(kind):
    """The brick's outline band alone, the same pixels as in its quarter: the board lays it over
    whatever decorates the brick, so every brick keeps its own edge."""
    svg = Svg(QUARTER, QUARTER)
    m = BRICK_MARGIN
    block = quarter_shape(kind, (m, m, m, m), BRICK_RADIUS, BRICK_NOTCH)
    outline, colour = BRICK_OUTLINE
    svg.add(fill(block((m,) * 4) + block((m + outline,) * 4), colour))
    return svg.text()


# ---------------------------------------------------------------------------------------------
# Water: blue, sunken below its banks, with a translucent foam line along its edge.

WATER_MARGIN = 3.0
WATER_RADIUS = 14.0
WATER_NOTCH = WATER_MARGIN - 1


def ripples(svg, cid, period, opacity):
    """Short wave strokes that repeat every period pixels in both directions."""
    waves = [(7, 11), (24, 19), (12, 31), (30, 36)]
    strokes = []
    for ox in range(-period, 2 * period, period):
        for oy in range(-period, 2 * period, period):
            for i, (x, y) in enumerate(waves):
                x += ox
                y += oy
                length = 4 if i % 2 else 5
                strokes.append(f"M{x},{y} q{length / 2},-2.4 {length},0 t{length},0")
    svg.add(f'<g clip-path="url(#{cid})"><path d="{" ".join(strokes)}" fill="none" '
            f'stroke="#d6f3ff" stroke-opacity="{num(opacity)}" stroke-width="1.6" '
            f'stroke-linecap="round"/></g>')


def water_body(svg, cid, path):
    svg.add(fill(path, "#2f8ad8"))
    ripples(svg, cid, QUARTER, 0.4)


def water_raised(svg, shape, margin):
    # Lit like a pool: the bank shades the top and left of the water, the far side is bright.
    # Opaque but for the foam at its edge, so the door channel's water, drawn over the dark
    # channel, matches the water drawn over the floor.
    raised(svg, shape, (margin,) * 4,
           outline=(2.0, "#e9fbff"),
           bevels=[(3.0, "#1c5fa8", "#7cc8f4"),
                   (2.0, "#2574c2", "#55acea")],
           body=water_body, outline_opacity=0.8)


def water_quarter(kind):
    svg = Svg(QUARTER, QUARTER)
    margins = (WATER_MARGIN,) * 4
    water_raised(svg, quarter_shape(kind, margins, WATER_RADIUS, WATER_NOTCH), WATER_MARGIN)
    return svg.text()


def water_tile():
    svg = Svg(CELL, CELL)
    water_raised(svg, full_shape(), 0.0)
    return svg.text()


def water_door():
    svg = Svg(CELL, CELL)
    water_raised(svg, channel_shape(), WATER_MARGIN)
    return svg.text()


# ---------------------------------------------------------------------------------------------
# Walls: clipped hedge, opaque. Open sides get a lit (top, left) or shaded (bottom, right) rim.

WALL_RADIUS = 10.0
WALL_NOTCH = -1.0  # the notch's arc ends a pixel inside the picture

WALL_SIDES = {
    # name: (open sides, one letter each; corners that touch open ground only at their point)
    "wall_top": ("s", ""),
    "wall_bottom": ("n", ""),
    "wall_left": ("e", ""),
    "wall_right": ("w", ""),
    "wall_lt": ("", "se"),
    "wall_rt": ("", "sw"),
    "wall_rb": ("", "nw"),
    "wall_lb": ("", "ne"),
    "wall_c_lt": ("se", ""),
    "wall_c_rt": ("sw", ""),
    "wall_c_rb": ("nw", ""),
    "wall_c_lb": ("ne", ""),
    "wall_c_top": ("esw", ""),
    "wall_c_left": ("nes", ""),
    "wall_c_right": ("nsw", ""),
    "wall_c_bottom": ("new", ""),
    "wall_cd_top": ("ns", ""),
    "wall_cd_left": ("ew", ""),
    "wall_cd_right": ("", ""),
    "wall_cd_bottom": ("", "nw ne se sw"),
    "wall_top_c": ("", "sw se"),
    "wall_bottom_c": ("", "nw ne"),
    "wall_left_c": ("", "ne se"),
    "wall_right_c": ("", "nw sw"),
    "wall_top_c_r": ("s", "nw ne"),
    "wall_bottom_c_r": ("n", "sw se"),
    "wall_left_c_r": ("e", "nw sw"),
    "wall_right_c_r": ("w", "ne se"),
    "wall_single": ("nesw", ""),
}


def scatter(period, seed, count, radii, colours):
    """Spots scattered over a tile of period pixels, repeating in both directions."""
    rng = random.Random(seed)
    return [(rng.uniform(0, period), rng.uniform(0, period), rng.uniform(*radii), rng.choice(colours))
            for _ in range(count)]


def tiled(spots, margin=8):
    """Every copy of the spots that reaches into the cell, from the cells around it too, so that
    the texture runs on across neighbouring walls."""
    for ox in (-CELL, 0, CELL):
        for oy in (-CELL, 0, CELL):
            for x, y, r, colour in spots:
                cx, cy = x + ox, y + oy
                if -margin < cx < CELL + margin and -margin < cy < CELL + margin:
                    yield cx, cy, r, colour


def blossoms(spots):
    """Five-petalled flowers over the leaves."""
    parts = []
    for cx, cy, r, colour in tiled(spots):
        for i in range(5):
            a = i * 2 * math.pi / 5 + cx
            parts.append(f'<circle cx="{num(cx + math.cos(a) * r)}" cy="{num(cy + math.sin(a) * r)}" '
                         f'r="{num(r * 0.75)}" fill="{colour}"/>')
        parts.append(f'<circle cx="{num(cx)}" cy="{num(cy)}" r="{num(r * 0.45)}" fill="#ffe9a8"/>')
    return parts


def leaflets(spots):
    """Small turned leaves lying over the foliage."""
    return [f'<ellipse cx="{num(cx)}" cy="{num(cy)}" rx="{num(r)}" ry="{num(r * 0.55)}" '
            f'transform="rotate({int(cx * 7 + cy * 13) % 180} {num(cx)} {num(cy)})" fill="{colour}"/>'
            for cx, cy, r, colour in tiled(spots)]


def snow_caps(spots):
    """Snow lying on the hedge in soft mounds, each with a blue shadow on its lower side."""
    parts = []
    for cx, cy, r, colour in tiled(spots, margin=10):
        lobes = [(-0.6 * r, 0, 0.55 * r), (0, -0.25 * r, 0.75 * r), (0.6 * r, 0.05 * r, 0.5 * r)]
        for dx, dy, lr in lobes:
            parts.append(f'<circle cx="{num(cx + dx)}" cy="{num(cy + dy + 1.3)}" r="{num(lr)}" '
                         f'fill="#8fa6bd" fill-opacity="0.8"/>')
        for dx, dy, lr in lobes:
            parts.append(f'<circle cx="{num(cx + dx)}" cy="{num(cy + dy)}" r="{num(lr)}" fill="{colour}"/>')
    return parts


def fireflies(spots):
    """A few glowing specks in the dark leaves."""
    parts = []
    for cx, cy, r, colour in tiled(spots):
        parts.append(f'<circle cx="{num(cx)}" cy="{num(cy)}" r="{num(r * 2.6)}" fill="{colour}" fill-opacity="0.18"/>')
        parts.append(f'<circle cx="{num(cx)}" cy="{num(cy)}" r="{num(r)}" fill="{colour}"/>')
    return parts


class Hedge:
    """The hedge of one season: the same 29 wall shapes, in that season's leaves.

    folder: where below texture/ its pictures go ("" for the summer meadow, which is also the
    set the atlas packs); body: the colour under the leaves; leaves: their shades; highlight:
    the lit spot on each leaf and its opacity; outline, bevels: as raised() takes them; extra:
    what lies over the leaves (flowers, snow, ...), drawn from its own scattered spots.
    """

    def __init__(self, folder, body, leaves, highlight, outline, bevels, extra=None, seed=7):
        self.folder = folder
        self.body = body
        self.leaves = scatter(CELL, seed, 70, (4.0, 7.5), leaves)
        self.highlight = highlight
        self.outline = outline
        self.bevels = bevels
        self.extra = extra

    def draw_body(self, svg, cid, path):
        parts = [fill(path, self.body)]
        highlights = []
        colour, opacity = self.highlight
        for cx, cy, r, shade in tiled(self.leaves):
            parts.append(f'<circle cx="{num(cx)}" cy="{num(cy)}" r="{num(r)}" fill="{shade}"/>')
            highlights.append(f'<circle cx="{num(cx - r * 0.35)}" cy="{num(cy - r * 0.4)}" '
                              f'r="{num(r * 0.38)}" fill="{colour}" fill-opacity="{num(opacity)}"/>')
        extra = []
        if self.extra:
            draw, spots = self.extra
            extra = draw(spots)
        svg.add(f'<g clip-path="url(#{cid})">' + "".join(parts) + "".join(highlights) + "".join(extra) + "</g>")


# Each stage's hedge, in the season of its stage picture. The leaves stay well darker than the
# bricks of their stage, and the outline far darker than the leaves, so that open sides read.
HEDGES = {
    1: Hedge("", "#2c6d31", ["#2f7a34", "#3a8c3c", "#46a046", "#357f37", "#4fa94c", "#2a6e30"],
             ("#8fd66e", 0.45), "#16321a",
             [(4.0, "#9be07a", "#1d4a22"), (3.0, "#5cb552", "#275d2b")]),
    2: Hedge("stage_2", "#2f6b3a", ["#3a7d44", "#44904c", "#4f9c55", "#387748", "#5aa85e", "#336e3e"],
             ("#b6e29a", 0.4), "#1c3320",
             [(4.0, "#b9e89a", "#21472a"), (3.0, "#68b862", "#2b5c34")],
             extra=(blossoms, scatter(CELL, 21, 13, (1.7, 2.4), ["#f7b3d0", "#fbd0e2", "#f08fbb"]))),
    3: Hedge("stage_3", "#6e2c17", ["#82321a", "#8f391c", "#9a421e", "#87361b", "#a34b21", "#7a2f19"],
             ("#f0a050", 0.28), "#280e07",
             [(4.0, "#e08a42", "#3e170b"), (3.0, "#b0582a", "#52200f")],
             extra=(leaflets, scatter(CELL, 31, 7, (2.4, 3.2), ["#e9b43c", "#d9822a", "#c2561f"]))),
    4: Hedge("stage_4", "#1f4a3a", ["#24503c", "#2c5e46", "#336b4f", "#285842", "#3a7456", "#22513f"],
             ("#e6f2ff", 0.35), "#0e2219",
             [(4.0, "#ffffff", "#15352a"), (3.0, "#dde8f2", "#1d4436")],
             extra=(snow_caps, scatter(CELL, 41, 6, (4.0, 6.0), ["#ffffff", "#f3f8fc"]))),
    5: Hedge("stage_5", "#2a4c52", ["#2d5258", "#325a5f", "#38625f", "#2f555a", "#3f6b6e", "#2b4f55"],
             ("#8fbccb", 0.35), "#060f12",
             [(4.0, "#6f9fae", "#0d1d22"), (3.0, "#44717c", "#132a30")],
             extra=(fireflies, scatter(CELL, 51, 3, (1.0, 1.3), ["#fff3a0", "#f4ffb0"]))),
}


def wall(name, hedge):
    open_sides, corners = WALL_SIDES[name]
    svg = Svg(CELL, CELL)
    # Opaque: where a rounded corner leaves room, the dark edge colour shows.
    svg.add(f'<rect width="{CELL}" height="{CELL}" fill="{hedge.outline}"/>')
    shape = wall_shape(set(open_sides), set(corners.split()), WALL_RADIUS, WALL_NOTCH)
    raised(svg, shape, (0.0,) * 4, outline=(2.0, hedge.outline), bevels=hedge.bevels, body=hedge.draw_body)
    return svg.text()


# ---------------------------------------------------------------------------------------------
# Floor tiles: one paving slab per cell in each stage's season; opaque, quiet and dark, so that
# the bricks of the stage stand out from the path at three times its luminance or more.

def strewn(rx, ry, colours, opacity):
    """Three small ellipses (petals, leaves) lying at random on the slab."""
    def draw(rng, x0, y0, x1, y1):
        out = []
        for _ in range(3):
            x, y = rng.uniform(x0, x1), rng.uniform(y0, y1)
            out.append(f'<ellipse cx="{num(x)}" cy="{num(y)}" rx="{num(rx)}" ry="{num(ry)}" '
                       f'transform="rotate({rng.randint(0, 179)} {num(x)} {num(y)})" '
                       f'fill="{rng.choice(colours)}" fill-opacity="{num(opacity)}"/>')
        return out
    return draw


petals = strewn(2.6, 1.5, ["#f4b6d0", "#f9cde0"], 0.75)
fallen_leaves = strewn(3.4, 1.8, ["#b8521f", "#c9862c", "#9a3a1c"], 0.8)


def moss(rng, x0, y0, x1, y1):
    # Tufts in the joints at two corners of the slab.
    out = []
    for x, y in ((x0 + 3, y1 - 3), (x1 - 4, y0 + 4)):
        for _ in range(4):
            out.append(f'<circle cx="{num(x + rng.uniform(-3, 3))}" cy="{num(y + rng.uniform(-3, 3))}" '
                       f'r="{num(rng.uniform(0.9, 1.6))}" fill="#5f8a3c" fill-opacity="0.7"/>')
    return out


FLOORS = {
    # name: (grout, slab, light edge, dark edge, speckle, what lies on it)
    "bgbrick_1": ("#3f4527", "#625341", "#786955", "#4e4233", "#54473a", moss),
    "bgbrick_2": ("#3c3540", "#564c5a", "#6b6170", "#453d4a", "#4b4250", petals),
    "bgbrick_3": ("#3a2a1d", "#5e4633", "#765a42", "#4a3727", "#523d2c", fallen_leaves),
    "bgbrick_4": ("#d3dee9", "#44536a", "#5b6c84", "#374459", "#e8f0f8", None),
    "bgbrick_5": ("#1e222c", "#3c4252", "#535b6f", "#2e3340", "#323747", None),
}


def floor(name):
    """One paving slab per cell, so that the floor shows the cells a brick can move to."""
    grout, slab, light, dark, speckle, extra = FLOORS[name]
    svg = Svg(CELL, CELL)
    svg.add(f'<rect width="{CELL}" height="{CELL}" fill="{grout}"/>')
    x0, y0, x1, y1 = 1.5, 1.5, CELL - 1.5, CELL - 1.5
    svg.add(f'<path d="{rrect(x0, y0, x1, y1, 4, 4, 4, 4)}" fill="{dark}"/>')
    svg.add(f'<path d="{rrect(x0, y0, x1 - 2, y1 - 2, 4, 4, 4, 4)}" fill="{light}"/>')
    svg.add(f'<path d="{rrect(x0 + 2, y0 + 2, x1 - 2, y1 - 2, 3, 3, 3, 3)}" fill="{slab}"/>')
    # Faint speckles give the stone some grain without a pattern that repeats visibly.
    rng = random.Random(name)
    for _ in range(14):
        px, py = rng.uniform(x0 + 6, x1 - 6), rng.uniform(y0 + 6, y1 - 6)
        svg.add(f'<circle cx="{num(px)}" cy="{num(py)}" r="{num(rng.uniform(0.7, 1.4))}" '
                f'fill="{speckle}" fill-opacity="0.45"/>')
    if extra:
        for element in extra(rng, x0 + 8, y0 + 8, x1 - 8, y1 - 8):
            svg.add(element)
    return svg.text()


# ---------------------------------------------------------------------------------------------
# Trees: 60 by 94, standing on a brick; the trunk's foot is near the bottom of the picture.

def tree_svg(content):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="60" height="94" viewBox="0 0 60 94">\n'
            + content.strip("\n") + "\n</svg>\n")


TRUNK = """
  <ellipse cx="30" cy="88.5" rx="17" ry="4.5" fill="#000" fill-opacity="0.28"/>
  <path d="M25.5,89 C27,80 27,68 26.5,58 L33.5,58 C33,68 33,80 34.5,89 Z" fill="#6b4226" stroke="#3b2414" stroke-width="1.6" stroke-linejoin="round"/>
  <path d="M28,86 C29,78 29,68 28.6,60" fill="none" stroke="#8c5a36" stroke-width="1.6" stroke-linecap="round"/>
"""


def round_crown(grad_top, grad_bottom, outline, spots):
    blobs = [(30, 22, 18), (16, 38, 14), (44, 38, 14), (30, 44, 15), (20, 27, 12), (40, 27, 12)]
    strokes = "".join(f'<circle cx="{x}" cy="{y}" r="{r + 1.6}" fill="{outline}"/>' for x, y, r in blobs)
    fills = "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="url(#crown)"/>' for x, y, r in blobs)
    return f"""
  <defs>
    <linearGradient id="crown" x1="0" y1="0" x2="0.35" y2="1">
      <stop offset="0" stop-color="{grad_top}"/>
      <stop offset="1" stop-color="{grad_bottom}"/>
    </linearGradient>
  </defs>
{TRUNK}
  <g>{strokes}</g>
  <g>{fills}</g>
{spots}
"""


def tree_round():
    spots = """
  <circle cx="22" cy="18" r="6" fill="#b9ec8f" fill-opacity="0.6"/>
  <circle cx="13" cy="33" r="4" fill="#b9ec8f" fill-opacity="0.45"/>
  <circle cx="35" cy="14" r="3" fill="#b9ec8f" fill-opacity="0.45"/>
  <circle cx="42" cy="46" r="5" fill="#1f5e25" fill-opacity="0.35"/>
  <circle cx="27" cy="50" r="4" fill="#1f5e25" fill-opacity="0.3"/>
"""
    return tree_svg(round_crown("#7fd25a", "#2f7f33", "#1c4d1f", spots))


def tree_blossom():
    rng = random.Random(2)
    petals = []
    for _ in range(26):
        a = rng.uniform(0, 2 * math.pi)
        d = rng.uniform(0, 1) ** 0.6
        x = 30 + math.cos(a) * 24 * d
        y = 33 + math.sin(a) * 18 * d
        petals.append(f'<circle cx="{num(x)}" cy="{num(y)}" r="{num(rng.uniform(1.6, 2.6))}" '
                      f'fill="{rng.choice(["#fff6fa", "#ffe1ee", "#ffffff"])}"/>')
        petals.append(f'<circle cx="{num(x)}" cy="{num(y)}" r="0.8" fill="#e0568f"/>')
    spots = ('  <circle cx="22" cy="18" r="6" fill="#ffe6f1" fill-opacity="0.55"/>\n  '
             + "".join(petals) + "\n")
    return tree_svg(round_crown("#ffc3dc", "#d9629a", "#7d2a52", spots))


def tree_autumn():
    rng = random.Random(3)
    leaves_ = []
    for _ in range(18):
        a = rng.uniform(0, 2 * math.pi)
        d = rng.uniform(0.2, 1) ** 0.7
        x = 30 + math.cos(a) * 23 * d
        y = 33 + math.sin(a) * 17 * d
        leaves_.append(f'<ellipse cx="{num(x)}" cy="{num(y)}" rx="2.6" ry="1.5" '
                       f'transform="rotate({rng.randint(0, 179)} {num(x)} {num(y)})" '
                       f'fill="{rng.choice(["#ffd34d", "#e8431f", "#ff8a1f", "#b8321a"])}"/>')
    fallen = ('<ellipse cx="15" cy="90" rx="2.4" ry="1.3" fill="#e8431f"/>'
              '<ellipse cx="46" cy="89" rx="2.4" ry="1.3" fill="#ffb52e" transform="rotate(30 46 89)"/>')
    spots = ('  <circle cx="22" cy="18" r="6" fill="#ffe08a" fill-opacity="0.5"/>\n  '
             + "".join(leaves_) + "\n  " + fallen + "\n")
    return tree_svg(round_crown("#ffb63b", "#c7461a", "#6e2410", spots))


def tiered(tiers, fill_top, fill_bottom, outline, snow):
    """A conifer of stacked tiers (bottom first); snow puts white caps on each tier."""
    shapes = []
    caps = []
    for (top, bottom, half) in tiers:
        path = (f"M30,{top} C{30 + half * 0.35},{top + (bottom - top) * 0.35} {30 + half * 0.8},{bottom - 5} "
                f"{30 + half},{bottom} Q30,{bottom + 4} {30 - half},{bottom} "
                f"C{30 - half * 0.8},{bottom - 5} {30 - half * 0.35},{top + (bottom - top) * 0.35} 30,{top} Z")
        shapes.append(path)
        if snow:
            h = (bottom - top)
            caps.append(f"M30,{top} C{30 + half * 0.3},{top + h * 0.3} {30 + half * 0.55},{top + h * 0.55} "
                        f"{30 + half * 0.62},{top + h * 0.62} q-4,-1.5 -6,1.5 q-3,-2.5 -6,0.5 q-3,-3 -6,-0.5 "
                        f"q-3,-2 -6,0.5 C{30 - half * 0.5},{top + h * 0.5} {30 - half * 0.3},{top + h * 0.3} 30,{top} Z")
    body = []
    for path in shapes:
        body.append(f'<path d="{path}" fill="url(#needles)" stroke="{outline}" stroke-width="1.8" stroke-linejoin="round"/>')
    for cap in caps:
        body.append(f'<path d="{cap}" fill="#ffffff" stroke="#b9cbe0" stroke-width="0.8" stroke-linejoin="round"/>')
    return f"""
  <defs>
    <linearGradient id="needles" x1="0" y1="0" x2="0.5" y2="1">
      <stop offset="0" stop-color="{fill_top}"/>
      <stop offset="1" stop-color="{fill_bottom}"/>
    </linearGradient>
  </defs>
{TRUNK}
  {"".join(body)}
"""


def tree_snowy_pine():
    tiers = [(34, 66, 27), (18, 50, 21), (4, 33, 15)]
    flakes = ('<circle cx="8" cy="20" r="1.3" fill="#fff"/><circle cx="52" cy="12" r="1.1" fill="#fff"/>'
              '<circle cx="50" cy="40" r="1.2" fill="#fff"/><circle cx="9" cy="48" r="1" fill="#fff"/>')
    ground = '<ellipse cx="30" cy="89" rx="18" ry="3.5" fill="#ffffff" fill-opacity="0.85"/>'
    return tree_svg(tiered(tiers, "#3f8a5a", "#1d4d34", "#12311f", True) + "  " + flakes + "\n  " + ground)


def tree_dark_fir():
    tiers = [(44, 68, 25), (32, 56, 22), (20, 44, 18), (9, 32, 13), (1, 20, 8)]
    return tree_svg(tiered(tiers, "#3d6b55", "#16332a", "#0c1f18", False))


TREES = {
    "tree_1": tree_round,
    "tree_2": tree_blossom,
    "tree_3": tree_autumn,
    "tree_4": tree_snowy_pine,
    "tree_5": tree_dark_fir,
}


def main():
    pictures = {}
    for kind in QUARTER_NAMES:
        pictures[kind] = brick_quarter(kind)
        pictures["outline_" + kind] = brick_outline(kind)
        pictures["water_" + kind] = water_quarter(kind)
    pictures["water"] = water_tile()
    pictures["water_door"] = water_door()
    for hedge in HEDGES.values():
        for name in WALL_SIDES:
            pictures[os.path.join(hedge.folder, name)] = wall(name, hedge)
    for name in FLOORS:
        pictures[name] = floor(name)
    for name, draw in TREES.items():
        pictures[name] = draw()
    for name, text in sorted(pictures.items()):
        os.makedirs(os.path.dirname(os.path.join(OUT, name)), exist_ok=True)
        with open(os.path.join(OUT, name + ".svg"), "w", encoding="utf-8") as f:
            f.write(text)
    print(f"wrote {len(pictures)} pictures to {OUT}")


if __name__ == "__main__":
    main()
