#!/usr/bin/python3
"""Writes the five stage pictures (stage_1.svg .. stage_5.svg) beside this script.

Each picture is a landscape in the look of its stage's board: the same trees (inlined from
art/texture/tree_N.svg), bricks in the stage's brick tint, and the season that goes with them:
a summer meadow, spring blossom, autumn, a snowy winter and a forest at night. A brook runs
through every one of them to a small wooden sluice, because that is what the game is about.

Run it after changing a colour or a shape:  /usr/bin/python3 art/images/generate_stage_svgs.py
The build renders the SVG files; the generated PNG files are never committed.
"""

import os
import random
import re

OUT = os.path.dirname(os.path.abspath(__file__))
TEXTURE = os.path.join(OUT, "..", "texture")
W, H = 440, 300

# Brick tints of the board styles (red, green, blue), as the board multiplies them in.
BRICK = {1: (255, 255, 80), 2: (211, 198, 255), 3: (255, 186, 110), 4: (255, 255, 255), 5: (190, 206, 230)}

THEMES = {
    1: dict(sky=("#7cc8f2", "#dff3fb"), sun=("#fff4b0", "#ffd54a"), far="#9cc77a", near=("#86b85a", "#4f7f34"),
            bank="#5d8a3a", particles=None),
    2: dict(sky=("#b9c9f4", "#fbe9f3"), sun=("#fff7e6", "#ffe0b8"), far="#b7c98e", near=("#a6c77a", "#6c9450"),
            bank="#6a8f4c", particles=("#fff0f6", "#ffc3dc", 34)),
    3: dict(sky=("#f6b56c", "#fde7c2"), sun=("#fff2c4", "#ffb347"), far="#c98b4a", near=("#b99a55", "#7d6234"),
            bank="#6e5430", particles=("#e8431f", "#ffb63b", 26)),
    4: dict(sky=("#9fb9d6", "#eef3f8"), sun=("#ffffff", "#e6eef6"), far="#dbe6f0", near=("#f4f8fc", "#c9d6e3"),
            bank="#a9b6c3", particles=("#ffffff", "#ffffff", 60)),
    5: dict(sky=("#182338", "#3b4e6b"), sun=("#fdf6d8", "#e3dcb5"), far="#2c4a45", near=("#3e5b4c", "#22362d"),
            bank="#1f2f27", particles=("#fff6a8", "#ffe066", 18)),
}

# Where the trees stand: x, y of the foot, height.
TREES = [(40, 196, 70), (92, 182, 56), (352, 188, 62), (404, 204, 78), (300, 176, 44), (140, 172, 40)]


def num(v):
    text = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if text in ("", "-0") else text


def hexrgb(rgb, k=1.0):
    r, g, b = (max(0, min(255, int(round(c * k)))) for c in rgb)
    return f"#{r:02x}{g:02x}{b:02x}"


def tree_body(stage):
    """The inside of tree_N.svg: its defs get ids of their own so trees of one picture share them."""
    with open(os.path.join(TEXTURE, f"tree_{stage}.svg")) as f:
        text = f.read()
    body = re.sub(r"^<svg[^>]*>\s*|\s*</svg>\s*$", "", text.strip())
    return body


def tree_defs_and_use(stage):
    body = tree_body(stage)
    symbol = f'<symbol id="tree" viewBox="0 0 60 94">{body}</symbol>'
    uses = []
    for x, y, h in TREES:
        w = h * 60 / 94
        uses.append(f'<use href="#tree" x="{num(x - w / 2)}" y="{num(y - h)}" width="{num(w)}" height="{num(h)}"/>')
    return symbol, "".join(uses)


def brick(x, y, w, h, rgb):
    """One board brick in the stage's tint: a rounded block with a lit top and a shaded base."""
    return (f'<rect x="{x}" y="{y + 3}" width="{w}" height="{h}" rx="7" fill="#000" fill-opacity="0.25"/>'
            f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="7" fill="{hexrgb(rgb, 0.62)}"/>'
            f'<rect x="{x + 2}" y="{y + 2}" width="{w - 4}" height="{h - 6}" rx="5" fill="{hexrgb(rgb, 0.9)}"/>'
            f'<rect x="{x + 5}" y="{y + 4}" width="{w - 10}" height="{num((h - 6) * 0.35)}" rx="3" fill="#fff" fill-opacity="0.35"/>')


def particles(theme, seed):
    if not theme["particles"]:
        return ""
    a, b, count = theme["particles"]
    rng = random.Random(seed)
    out = []
    for _ in range(count):
        x, y = rng.uniform(6, W - 6), rng.uniform(6, H - 40)
        r = rng.uniform(1.2, 3.2)
        if seed == 3:  # autumn leaves drift at an angle
            out.append(f'<ellipse cx="{num(x)}" cy="{num(y)}" rx="{num(r * 1.6)}" ry="{num(r * 0.8)}" '
                       f'transform="rotate({rng.randint(0, 179)} {num(x)} {num(y)})" fill="{rng.choice([a, b])}"/>')
        elif seed == 5:  # stars in the sky, fireflies lower down
            fill = "#ffffff" if y < 110 else rng.choice([a, b])
            out.append(f'<circle cx="{num(x)}" cy="{num(y)}" r="{num(r * 0.6)}" fill="{fill}" '
                       f'fill-opacity="{num(rng.uniform(0.6, 1))}"/>')
        else:
            out.append(f'<circle cx="{num(x)}" cy="{num(y)}" r="{num(r)}" fill="{rng.choice([a, b])}" '
                       f'fill-opacity="{num(rng.uniform(0.7, 1))}"/>')
    return "".join(out)


def picture(stage):
    t = THEMES[stage]
    symbol, trees = tree_defs_and_use(stage)
    night = stage == 5
    sun_x, sun_y = (330, 64) if not night else (86, 58)
    celestial = (f'<circle cx="{sun_x}" cy="{sun_y}" r="34" fill="url(#sun)" fill-opacity="0.45"/>'
                 f'<circle cx="{sun_x}" cy="{sun_y}" r="24" fill="url(#sun)"/>')
    if night:  # a crescent: the sky's colour bites the moon
        celestial += f'<circle cx="{sun_x + 10}" cy="{sun_y - 6}" r="20" fill="{t["sky"][0]}"/>'
    snow = stage == 4
    clouds = "" if night else (
        '<g fill="#ffffff" fill-opacity="0.85"><ellipse cx="96" cy="52" rx="34" ry="12"/><ellipse cx="118" cy="46" rx="22" ry="12"/>'
        '<ellipse cx="230" cy="34" rx="26" ry="9"/><ellipse cx="246" cy="30" rx="16" ry="9"/></g>')
    # The brook comes out of the far hills, narrow, and widens towards the viewer.
    brook = ("M226,144 C222,158 238,164 230,178 C222,196 184,206 190,232 C196,258 238,270 232,300 "
             "L292,300 C296,268 258,252 256,230 C254,208 290,196 282,178 C274,162 240,158 234,144 Z")
    ripples = ('<path d="M238,174 q5,-3 10,0 M208,214 q7,-4 14,0 M244,270 q8,-4 16,0 M262,196 q6,-4 12,0" '
               'fill="none" stroke="#e9fbff" stroke-opacity="0.7" stroke-width="2.4" stroke-linecap="round"/>')
    # The sluice: two posts and a lowered gate across the brook, the water spilling over it.
    sluice = ('<rect x="196" y="238" width="10" height="40" rx="3" fill="#6b4226" stroke="#3b2414" stroke-width="2"/>'
              '<rect x="270" y="238" width="10" height="40" rx="3" fill="#6b4226" stroke="#3b2414" stroke-width="2"/>'
              '<rect x="192" y="232" width="92" height="12" rx="4" fill="#8c5a36" stroke="#3b2414" stroke-width="2"/>'
              '<rect x="204" y="254" width="68" height="14" rx="2" fill="#a8703e" stroke="#5e3a1c" stroke-width="2"/>'
              '<path d="M206,252 q8,-5 16,0 t16,0 t16,0 t16,0" fill="none" stroke="#e9fbff" stroke-width="2.6" stroke-linecap="round"/>')
    rgb = BRICK[stage]
    bricks = brick(56, 236, 46, 30, rgb) + brick(104, 236, 30, 30, rgb) + brick(74, 206, 46, 28, rgb) \
        + brick(338, 240, 58, 30, rgb) + brick(352, 212, 30, 26, rgb)
    snowcaps = ('<path d="M0,150 C60,128 120,140 170,150 L170,158 C120,148 60,138 0,160 Z" fill="#ffffff"/>'
                '<path d="M270,148 C330,126 390,130 440,144 L440,154 C390,140 330,138 270,158 Z" fill="#ffffff"/>') if snow else ""
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}">
  <!-- Stage {stage}: generated by generate_stage_svgs.py. -->
  <defs>
    <linearGradient id="sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{t['sky'][0]}"/><stop offset="1" stop-color="{t['sky'][1]}"/></linearGradient>
    <radialGradient id="sun"><stop offset="0" stop-color="{t['sun'][0]}"/><stop offset="1" stop-color="{t['sun'][1]}"/></radialGradient>
    <linearGradient id="near" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{t['near'][0]}"/><stop offset="1" stop-color="{t['near'][1]}"/></linearGradient>
    <linearGradient id="water" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#7cc8f4"/><stop offset="1" stop-color="#2574c2"/></linearGradient>
    <clipPath id="round"><rect width="{W}" height="{H}" rx="16"/></clipPath>
    {symbol}
  </defs>
  <g clip-path="url(#round)">
    <rect width="{W}" height="{H}" fill="url(#sky)"/>
    {celestial}
    {clouds}
    <path d="M0,150 C60,118 120,132 170,146 C220,122 290,112 340,130 C380,118 420,124 440,134 L440,{H} L0,{H} Z" fill="{t['far']}"/>
    {snowcaps}
    <path d="M0,176 C80,160 160,170 220,166 C300,160 380,168 440,176 L440,{H} L0,{H} Z" fill="url(#near)"/>
    <path d="{brook}" fill="{t['bank']}" transform="translate(-5 2) scale(1.02 1)"/>
    <path d="{brook}" fill="url(#water)"/>
    {ripples}
    {trees}
    {sluice}
    {bricks}
    {particles(t, stage)}
    <rect width="{W}" height="{H}" rx="16" fill="none" stroke="#000" stroke-opacity="0.18" stroke-width="4"/>
  </g>
</svg>
"""


def main():
    for stage in THEMES:
        with open(os.path.join(OUT, f"stage_{stage}.svg"), "w") as f:
            f.write(picture(stage))


if __name__ == "__main__":
    main()
