"""The one look of Farvane: palette, buttons, headings and the star field.

Textures are sampled nearest at 1:1 (1.5:1 in full screen), so strokes are at least
2 px and text is bold Play.
"""

import math
import random

from artlib import (chamfer_path, fit_size, frame, glow, linear, radial, svg, text,
                    text_mid, text_width)

# Palette: ink and navy for surfaces, cyan for normal text and outlines,
# amber/gold for what is selected or precious, red for danger, green for safety.
INK = "#050816"
NAVY = "#0b1431"
PANEL = "#101c40"
PANEL_HI = "#1a2d60"
CYAN = "#46e0e8"
CYAN_DIM = "#23798a"
CYAN_LIGHT = "#d2fbff"
AMBER = "#ffb536"
AMBER_DARK = "#b8670c"
GOLD = "#ffe08a"
RED = "#ff4659"
RED_DARK = "#8c1424"
GREEN = "#4ff08a"
GREEN_DARK = "#17803f"
WHITE = "#f4fbff"
STEEL = "#8d9dba"
STEEL_DARK = "#46536f"
STEEL_DEEP = "#262f45"


def doc(w, h, body, defs=""):
    return ("svg", svg(w, h, body, defs))


# ---------------------------------------------------------------- buttons

def button_face(w, h, label, lit, uid, size=None):
    """One frame of a menu button: a chamfered panel with its label."""
    inset = 2
    c = min(12, h * 0.25)
    path = chamfer_path(inset, inset, w - 2 * inset, h - 2 * inset, c)
    if size is None:
        size = h * 0.52
    size = fit_size(label, w - 2 * c - 16, size, spacing=2)
    if lit:
        defs = linear(f"bf{uid}", [(0, GOLD, 1), (0.55, AMBER, 1), (1, AMBER_DARK, 1)])
        body = (f'<path d="{path}" fill="url(#bf{uid})" stroke="#fff4cf" stroke-width="3" '
                f'stroke-linejoin="round"/>'
                + text_mid(w / 2, h / 2, label, size, INK, spacing=2))
    else:
        defs = linear(f"bf{uid}", [(0, PANEL_HI, 0.92), (1, NAVY, 0.92)])
        accent = (f'<path d="M{inset + c + 4},{inset + 5} L{inset + c + 4 + min(40, w * 0.2)},'
                  f'{inset + 5}" stroke="{CYAN}" stroke-width="2" opacity="0.7"/>')
        body = (f'<path d="{path}" fill="url(#bf{uid})" stroke="{CYAN}" stroke-width="3" '
                f'stroke-linejoin="round"/>' + accent
                + text_mid(w / 2, h / 2, label, size, CYAN_LIGHT, spacing=2))
    return defs, body


def button(label, size=None):
    """Two-frame button recipe: left half normal, right half highlighted."""
    def make(w, h, frames):
        fw = w // frames
        d0, b0 = button_face(fw, h, label, False, 0, size)
        d1, b1 = button_face(fw, h, label, True, 1, size)
        return doc(w, h, frame(0, fw, b0) + frame(1, fw, b1), d0 + d1)
    return make


# ---------------------------------------------------------------- headings

def heading_body(w, h, label, uid="h", colour_top=WHITE, colour_bottom=CYAN, size=None,
                 spacing=6, rules=True):
    """A large title with a soft halo and thin rules on both sides."""
    size = size or h * 0.72
    tw_max = w - (120 if rules else 16)
    size = fit_size(label, tw_max, size, spacing=spacing)
    tw = text_width(label, size, spacing=spacing)
    defs = (linear(f"g{uid}", [(0, colour_top, 1), (1, colour_bottom, 1)])
            + glow(f"f{uid}", max(2, h * 0.04)))
    body = text_mid(w / 2, h / 2, label, size, f"url(#g{uid})", spacing=spacing,
                    extra=f'filter="url(#f{uid})"')
    if rules:
        gap = 18
        y = h / 2
        left_end = w / 2 - tw / 2 - gap
        right_start = w / 2 + tw / 2 + gap
        for x0, x1 in ((6, left_end), (right_start, w - 6)):
            if x1 - x0 > 12:
                body += (f'<path d="M{x0:.1f},{y:.1f} L{x1:.1f},{y:.1f}" stroke="{CYAN}" '
                         f'stroke-width="3" opacity="0.8"/>')
                mid = (x0 + x1) / 2
                body += (f'<path d="M{mid - 4:.1f},{y:.1f} L{mid:.1f},{y - 4:.1f} L{mid + 4:.1f},'
                         f'{y:.1f} L{mid:.1f},{y + 4:.1f} Z" fill="{AMBER}"/>')
    return defs, body


def heading(label, **kw):
    def make(w, h, frames):
        defs, body = heading_body(w, h, label, **kw)
        return doc(w, h, body, defs)
    return make


def question(label):
    """A confirmation question on a dark plate so it reads over the dimmed screen."""
    def make(w, h, frames):
        size = fit_size(label, w - 40, h * 0.5, spacing=1)
        path = chamfer_path(2, 2, w - 4, h - 4, 14)
        body = (f'<path d="{path}" fill="{NAVY}" fill-opacity="0.9" stroke="{AMBER}" '
                f'stroke-width="3"/>'
                + text_mid(w / 2, h / 2, label, size, WHITE, spacing=1))
        return doc(w, h, body)
    return make


# ---------------------------------------------------------------- check boxes

def check_box(on):
    def make(w, h, frames):
        m = w * 0.16
        path = chamfer_path(m, m, w - 2 * m, h - 2 * m, w * 0.1)
        body = (f'<path d="{path}" fill="{NAVY}" fill-opacity="0.92" stroke="{CYAN}" '
                f'stroke-width="5" stroke-linejoin="round"/>')
        inner = chamfer_path(m + 9, m + 9, w - 2 * m - 18, h - 2 * m - 18, w * 0.06)
        body += (f'<path d="{inner}" fill="none" stroke="{CYAN_DIM}" stroke-width="2"/>')
        if on:
            body += (f'<path d="M{w * 0.29:.1f},{h * 0.52:.1f} L{w * 0.45:.1f},{h * 0.68:.1f} '
                     f'L{w * 0.74:.1f},{h * 0.33:.1f}" fill="none" stroke="{AMBER}" '
                     f'stroke-width="{w * 0.1:.1f}" stroke-linecap="round" '
                     f'stroke-linejoin="round" filter="url(#cg)"/>')
        return doc(w, h, body, glow("cg", 2.5))
    return make


# ---------------------------------------------------------------- star field

def _wrapped(x, y, r, w, h):
    """Copies of a round thing so that it continues across the edges of a tiling picture."""
    for dx in (-w, 0, w):
        for dy in (-h, 0, h):
            if -r <= x + dx <= w + r and -r <= y + dy <= h + r:
                yield x + dx, y + dy


def starfield(w, h, seed, stars=260, nebulae=True, opaque=True):
    """Deep-space backdrop that tiles in both directions; returns (defs, body)."""
    rnd = random.Random(seed)
    defs = ""
    body = ""
    if opaque:
        body += f'<rect width="{w}" height="{h}" fill="#070b1e"/>'
    if nebulae:
        tints = ["#2a3f9a", "#3b2a86", "#176a80", "#1f3c8c", "#4a2470"]
        for i in range(9):
            cx, cy = rnd.uniform(0, w), rnd.uniform(0, h)
            rx, ry = rnd.uniform(180, 420), rnd.uniform(120, 280)
            tint = tints[i % len(tints)]
            a = rnd.uniform(0.16, 0.3)
            defs += radial(f"n{i}", [(0, tint, a), (0.45, tint, a * 0.55), (1, tint, 0)])
            for x, y in _wrapped(cx, cy, max(rx, ry), w, h):
                body += (f'<ellipse cx="{x:.1f}" cy="{y:.1f}" rx="{rx:.1f}" ry="{ry:.1f}" '
                         f'fill="url(#n{i})"/>')
    colours = ["#ffffff", "#dcecff", "#bcd8ff", "#fff1d8", "#cfe9ff"]
    for i in range(stars):
        x, y = rnd.uniform(0, w), rnd.uniform(0, h)
        roll = rnd.random()
        if roll < 0.82:
            r, a = rnd.uniform(0.7, 1.1), rnd.uniform(0.35, 0.75)
        elif roll < 0.97:
            r, a = rnd.uniform(1.2, 1.7), rnd.uniform(0.6, 0.95)
        else:
            r, a = rnd.uniform(1.8, 2.3), 1.0
        c = rnd.choice(colours)
        for sx, sy in _wrapped(x, y, r + 8, w, h):
            body += f'<circle cx="{sx:.1f}" cy="{sy:.1f}" r="{r:.2f}" fill="{c}" opacity="{a:.2f}"/>'
            if r > 1.8:
                body += (f'<path d="M{sx - 7:.1f},{sy:.1f} L{sx + 7:.1f},{sy:.1f} M{sx:.1f},'
                         f'{sy - 7:.1f} L{sx:.1f},{sy + 7:.1f}" stroke="{c}" stroke-width="1" '
                         f'opacity="0.45"/>')
    return defs, body


# ---------------------------------------------------------------- small icons

def key_cap(x, y, label, size=46, lit=False, wide=None):
    """A keyboard key seen from above, top-left at (x, y)."""
    kw = wide or size
    fill = AMBER if lit else PANEL_HI
    ink = INK if lit else CYAN_LIGHT
    stroke = GOLD if lit else CYAN
    fs = fit_size(label, kw - 10, size * 0.5)
    return (f'<rect x="{x}" y="{y}" width="{kw}" height="{size}" rx="7" fill="{NAVY}" '
            f'stroke="{stroke}" stroke-width="2.5"/>'
            f'<rect x="{x + 4}" y="{y + 3}" width="{kw - 8}" height="{size - 10}" rx="5" '
            f'fill="{fill}"/>'
            + text_mid(x + kw / 2, y + size / 2 - 3, label, fs, ink))


def mouse_icon(x, y, w=60, lit=None):
    """A mouse seen from above; lit is None, 'left' or 'right'."""
    h = w * 1.45
    body = (f'<rect x="{x}" y="{y}" width="{w}" height="{h:.1f}" rx="{w / 2:.1f}" fill="{PANEL_HI}" '
            f'stroke="{CYAN}" stroke-width="3"/>')
    split = y + h * 0.42
    if lit in ("left", "right"):
        if lit == "left":
            d = (f"M{x + w / 2:.1f},{y + 1.5:.1f} L{x + w / 2:.1f},{split:.1f} L{x + 1.5:.1f},"
                 f"{split:.1f} L{x + 1.5:.1f},{y + w / 2:.1f} A{w / 2 - 1.5:.1f},{w / 2 - 1.5:.1f} 0 0 1 "
                 f"{x + w / 2:.1f},{y + 1.5:.1f} Z")
        else:
            d = (f"M{x + w / 2:.1f},{y + 1.5:.1f} L{x + w / 2:.1f},{split:.1f} L{x + w - 1.5:.1f},"
                 f"{split:.1f} L{x + w - 1.5:.1f},{y + w / 2:.1f} A{w / 2 - 1.5:.1f},{w / 2 - 1.5:.1f} 0 0 0 "
                 f"{x + w / 2:.1f},{y + 1.5:.1f} Z")
        body += f'<path d="{d}" fill="{AMBER}"/>'
    body += (f'<path d="M{x:.1f},{split:.1f} L{x + w:.1f},{split:.1f} M{x + w / 2:.1f},{y:.1f} '
             f'L{x + w / 2:.1f},{split:.1f}" stroke="{CYAN}" stroke-width="3"/>')
    return body


def star_path(cx, cy, r_out, r_in, points=5, rot=-90):
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / points)
        pts.append(f"{cx + r * math.cos(a):.2f},{cy + r * math.sin(a):.2f}")
    return "M" + " L".join(pts) + " Z"


def panel(x, y, w, h, title=None, uid="p", accent=CYAN, tag=None):
    """An information panel with a title tab, used on the help pictures."""
    path = chamfer_path(x, y, w, h, 16)
    body = (f'<path d="{path}" fill="{NAVY}" fill-opacity="0.88" stroke="{accent}" '
            f'stroke-width="2.5"/>')
    if title:
        body += text(x + 22, y + 34, title, 24, accent, anchor="start", spacing=3)
        if tag:
            body += text(x + w - 22, y + 32, tag, 16, AMBER, anchor="end", spacing=2)
        body += (f'<path d="M{x + 22},{y + 46} L{x + w - 22},{y + 46}" stroke="{accent}" '
                 f'stroke-width="1.5" opacity="0.45"/>')
    return body
