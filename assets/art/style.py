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
# Text read on a touch screen: 12 CSS px on a phone 390 px tall showing the 720-unit window.
TOUCH_TEXT = 23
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
    """One frame of a menu button: a chamfered panel with its label. The outline keeps off the
    frame's edge columns: an odd-sized button samples one column past its frame, which would
    show as a stray line beside it."""
    inset = 3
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


# A pad's face button as each maker labels it, for the prompts of the pad in hand. SDL names the
# buttons by their labels, so the one the game calls X is X on an Xbox pad and on a Nintendo
# pad (where it sits on top), and the square on a PlayStation pad.
PAD_LAYOUTS = ("xbox", "playstation", "nintendo")


def pad_button(cx, cy, r, layout, button="x"):
    """A round face button centred at (cx, cy): its maker's colour and label."""
    face = {"xbox": "#2f6fe0", "playstation": "#e06aa8", "nintendo": STEEL}[layout]
    body = (f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{NAVY}" stroke="{face}" '
            f'stroke-width="3"/><circle cx="{cx}" cy="{cy}" r="{r - 5}" fill="{face}"/>')
    if layout == "playstation" and button == "x":
        side = r * 0.85
        body += (f'<rect x="{cx - side / 2:.1f}" y="{cy - side / 2:.1f}" width="{side:.1f}" '
                 f'height="{side:.1f}" fill="none" stroke="{WHITE}" stroke-width="3"/>')
    else:
        body += text_mid(cx, cy, button.upper(), r * 1.05, WHITE)
    return body


# What each maker prints on the triggers and the start button.
PAD_TRIGGERS = {"xbox": ("RT", "LT"), "playstation": ("R2", "L2"), "nintendo": ("ZR", "ZL")}
PAD_START = {"xbox": "MENU", "playstation": "OPTIONS", "nintendo": "+"}


def pad_stick(cx, cy, r, label):
    """A thumbstick seen from above, its side's letter on the cap."""
    return (f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{NAVY}" stroke="{CYAN}" stroke-width="3"/>'
            f'<circle cx="{cx}" cy="{cy}" r="{r * 0.62:.1f}" fill="{PANEL_HI}" stroke="{CYAN_DIM}" '
            f'stroke-width="2"/>' + text_mid(cx, cy, label, r * 0.7, CYAN_LIGHT))


def pad_trigger(x, y, label, size=36):
    """A shoulder trigger, top-left at (x, y): a rounded tab with its printed name."""
    w = size * 1.4
    return (f'<path d="M{x},{y + size} L{x},{y + size * 0.35} Q{x},{y} {x + size * 0.45},{y} '
            f'L{x + w - size * 0.45},{y} Q{x + w},{y} {x + w},{y + size * 0.35} L{x + w},{y + size} Z" '
            f'fill="{PANEL_HI}" stroke="{CYAN}" stroke-width="2.5"/>'
            + text_mid(x + w / 2, y + size * 0.58, label, size * 0.45, CYAN_LIGHT))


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


def arrow_key(x, y, up, size=40, turn=None):
    """An arrow key cap with a drawn triangle (the font has no arrows); `turn` "left" or
    "right" points it sideways instead."""
    cx, cy, s = x + size / 2, y + size / 2 - 3, size * 0.22
    sign = -1 if up else 1
    tri = [(-s, -sign * s * 0.6), (0, sign * s * 0.8), (s, -sign * s * 0.6)]
    if turn:
        side = -1 if turn == "left" else 1
        tri = [(-side * s * 0.6, -s), (side * s * 0.8, 0), (-side * s * 0.6, s)]
    d = " L".join(f"{cx + dx:.1f},{cy + dy:.1f}" for dx, dy in tri)
    return key_cap(x, y, " ", size=size) + f'<path d="M{d} Z" fill="{CYAN_LIGHT}"/>'


# The keys a binding can take, in frame order, and last the frame that asks for a key. Every
# key-cap picture (the controls page's and the prompts') holds them in this order; the game's
# table in game/core/Prompts.cpp lists the same keys in the same order.
KEYS = ([chr(c) for c in range(ord("A"), ord("Z") + 1)]
        + ["0", "1", "3", "4", "5", "6", "7", "8", "9"]
        + [f"F{n}" for n in range(1, 13)]
        + ["BKSP", "TAB", "ENTER", "SHIFT", "CTRL", "ALT", "LEFT", "UP", "RIGHT", "DOWN", "ESC",
           "?"])


def prompt_keys(w, h, frames):
    """Square caps of every key in KEYS, a frame each, for the help pictures' bound keys: the
    arrows drawn as arrows, longer names made smaller to fit."""
    body = ""
    for i, label in enumerate(KEYS):
        # A pixel of margin keeps the outline inside the frame.
        if label in ("UP", "DOWN"):
            cap = arrow_key(1, 1, label == "UP", h - 2)
        elif label in ("LEFT", "RIGHT"):
            cap = arrow_key(1, 1, False, h - 2, turn=label.lower())
        else:
            cap = key_cap(1, 1, label, h - 2, lit=label == "?")
        body += frame(i, h, cap)
    return doc(w, h, body)


def star_path(cx, cy, r_out, r_in, points=5, rot=-90):
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / points)
        pts.append(f"{cx + r * math.cos(a):.2f},{cy + r * math.sin(a):.2f}")
    return "M" + " L".join(pts) + " Z"


def panel(x, y, w, h, title=None, uid="p", accent=CYAN, tag=None, tag_size=16):
    """An information panel with a title tab, used on the help pictures."""
    path = chamfer_path(x, y, w, h, 16)
    body = (f'<path d="{path}" fill="{NAVY}" fill-opacity="0.88" stroke="{accent}" '
            f'stroke-width="2.5"/>')
    if title:
        body += text(x + 22, y + 34, title, 24, accent, anchor="start", spacing=3)
        if tag:
            body += text(x + w - 22, y + 32, tag, tag_size, AMBER, anchor="end", spacing=2)
        body += (f'<path d="M{x + 22},{y + 46} L{x + w - 22},{y + 46}" stroke="{accent}" '
                 f'stroke-width="1.5" opacity="0.45"/>')
    return body


# ---------------------------------------------------------------- what things are
#
# One visual language in the levels and on the help pictures: danger is red and orange with
# yellow-and-black warning stripes; help (key card, oxygen tank, escape pod) is gold, green
# and cyan; what the beam can move is violet and carries the grip mark; fixed obstacles are
# neutral rock and hull. The help pictures draw these same shapes, smaller.

DANGER = "#ff6a1f"
DANGER_CORE = "#fff2c2"
BULLET_RING = "#ff2a1a"
BULLET_RIM = "#2b0307"
WARN_YELLOW = "#ffc61a"
WARN_BLACK = "#1d1408"
MOVE = "#8b62ff"
MOVE_LIGHT = "#cdb8ff"
MOVE_DARK = "#3a1f8c"
GRIP = "#f6f1ff"
CARD_INK = "#3a2000"


def hazard_stripes(x, y, w, h, uid, period=12):
    """Yellow and black diagonal stripes filling a rectangle; returns (defs, body)."""
    defs = (f'<pattern id="hz{uid}" width="{period}" height="{period}" '
            f'patternUnits="userSpaceOnUse" patternTransform="rotate(45)">'
            f'<rect width="{period}" height="{period}" fill="{WARN_YELLOW}"/>'
            f'<rect width="{period / 2}" height="{period}" fill="{WARN_BLACK}"/></pattern>')
    return defs, f'<rect x="{x}" y="{y}" width="{w}" height="{h}" fill="url(#hz{uid})"/>'


def grip_mark(cx, cy, r):
    """The mark of everything the beam can grab: a ring with four clamps and a centre pin."""
    body = (f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{MOVE_DARK}" stroke="{GRIP}" '
            f'stroke-width="{max(2, r * 0.22):.1f}"/>'
            f'<circle cx="{cx}" cy="{cy}" r="{r * 0.3:.1f}" fill="{GRIP}"/>')
    t = max(2, r * 0.24)
    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        body += (f'<path d="M{cx + dx * r * 0.55:.1f},{cy + dy * r * 0.55:.1f} '
                 f'L{cx + dx * r * 1.45:.1f},{cy + dy * r * 1.45:.1f}" stroke="{GRIP}" '
                 f'stroke-width="{t:.1f}" stroke-linecap="round"/>')
    return body


def movable_crate(kind, x, y, size, uid):
    """A movable object at (x, y), size across; kind 1 a crate, kind 2 a cargo canister.
    Returns (defs, body). Both are violet with lavender trim and the grip mark."""
    defs = linear(f"mv{uid}", [(0, "#a98bff", 1), (1, "#4b2aa8", 1)], 0, 0, 1, 1)
    if kind == 1:
        shape = (f'<rect x="3" y="3" width="74" height="74" rx="6" fill="url(#mv{uid})" '
                 f'stroke="{INK}" stroke-width="3"/>'
                 f'<rect x="10" y="10" width="60" height="60" rx="3" fill="none" '
                 f'stroke="{MOVE_LIGHT}" stroke-width="3"/>')
        for p in (24, 56):
            shape += (f'<path d="M12,{p} L22,{p} M58,{p} L68,{p}" stroke="{MOVE_DARK}" '
                      f'stroke-width="3"/>')
    else:
        shape = (f'<path d="{chamfer_path(3, 3, 74, 74, 18, (1, 1, 1, 1))}" fill="url(#mv{uid})" '
                 f'stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>')
        for p in (16, 64):
            shape += (f'<path d="M8,{p} L72,{p}" stroke="{MOVE_LIGHT}" stroke-width="4"/>')
        shape += (f'<path d="M16,8 L16,72 M64,8 L64,72" stroke="{MOVE_DARK}" stroke-width="3"/>')
    return defs, _placed(x, y, size / 80, shape + grip_mark(40, 40, 13))


def _placed(x, y, scale, body):
    """A shape drawn at its own size, moved to (x, y) and scaled."""
    return f'<g transform="translate({x},{y}) scale({scale:.4f})">{body}</g>'


def zap_icon(x, y, h=56):
    """An electric strip in short: a lightning bolt in the danger colours."""
    return _placed(x, y, h / 56,
                   f'<path d="M22,0 L4,30 L18,30 L10,56 L34,20 L20,20 L28,0 Z" fill="{DANGER}" '
                   f'stroke="{WARN_BLACK}" stroke-width="2.5" stroke-linejoin="round"/>'
                   f'<path d="M21,6 L11,26 L22,26 L17,42" fill="none" stroke="{DANGER_CORE}" '
                   f'stroke-width="2.5" stroke-linejoin="round"/>')


def enemy_icon(cx, cy, r=20):
    """An enemy drone in short: red body, four claws, bright eye."""
    body = ""
    for i in range(4):
        a = math.radians(i * 90 + 45)
        ca, sa = math.cos(a), math.sin(a)
        tip = (cx + r * 1.25 * ca, cy + r * 1.25 * sa)
        left = (cx + r * 0.6 * ca - r * 0.4 * sa, cy + r * 0.6 * sa + r * 0.4 * ca)
        right = (cx + r * 0.6 * ca + r * 0.4 * sa, cy + r * 0.6 * sa - r * 0.4 * ca)
        body += (f'<path d="M{left[0]:.1f},{left[1]:.1f} L{tip[0]:.1f},{tip[1]:.1f} '
                 f'L{right[0]:.1f},{right[1]:.1f} Z" fill="{DANGER}" stroke="{INK}" '
                 f'stroke-width="2"/>')
    return body + (f'<circle cx="{cx}" cy="{cy}" r="{r * 0.8:.1f}" fill="{RED_DARK}" '
                   f'stroke="{INK}" stroke-width="2.5"/>'
                   f'<circle cx="{cx}" cy="{cy}" r="{r * 0.38:.1f}" fill="{RED}"/>'
                   f'<circle cx="{cx}" cy="{cy}" r="{r * 0.15:.1f}" fill="{DANGER_CORE}"/>')


def bullet_dot(cx, cy, r, uid):
    """A cannon shot, solid to its edge so it reads at a glance: a white-hot core in a red
    ring with a dark rim, which stands out from the dark sky and from grey rock alike;
    returns (defs, body)."""
    defs = radial(f"bu{uid}", [(0, "#ffffff", 1), (0.6, DANGER_CORE, 1), (1, "#ffc850", 1)])
    body = (f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{BULLET_RIM}"/>'
            f'<circle cx="{cx}" cy="{cy}" r="{r - max(1.0, r * 0.18):.2f}" fill="{BULLET_RING}"/>'
            f'<circle cx="{cx}" cy="{cy}" r="{r * 0.5:.2f}" fill="url(#bu{uid})"/>')
    return defs, body


# What counts at the escape pod: its centre must come inside the ship's box, which is 40 x 40
# while the ship faces sideways (kDockZone in game/level/HudArt.h). The pod's mark and the
# HUD's lit mark are this square at exactly that size.
DOCK_ZONE = 40


def dock_mark(cx, cy, lit):
    """The docking square, DOCK_ZONE across, its outer edge the zone's edge: a tinted field
    with corner brackets; lit, it is white-hot."""
    h = DOCK_ZONE / 2
    field, opacity, edge = (GREEN, 0.7, "#ffffff") if lit else (GREEN, 0.4, GREEN)
    body = (f'<rect x="{cx - h + 1.5}" y="{cy - h + 1.5}" width="{DOCK_ZONE - 3}" '
            f'height="{DOCK_ZONE - 3}" fill="{field}" fill-opacity="{opacity}" '
            f'stroke="{edge}" stroke-width="3"/>')
    corner = "#ffffff" if lit else "#eafff0"
    arm = 12
    for sx in (-1, 1):
        for sy in (-1, 1):
            x, y = cx + sx * (h - 2), cy + sy * (h - 2)
            body += (f'<path d="M{x},{y - sy * arm} L{x},{y} L{x - sx * arm},{y}" fill="none" '
                     f'stroke="{corner}" stroke-width="4" stroke-linecap="square"/>')
    return body


def ship_icon(cx, cy, scale=1.0, up=False):
    """The player's ship in short, centred on (cx, cy), nose to the right (or up), `scale` times
    its 50 x 80 size."""
    body = ""
    for sign in (-1, 1):
        body += (f'<path d="M13,{sign * 6} L-7,{sign * 38} L-20,{sign * 38} L-18,{sign * 8} Z" '
                 f'fill="#c9d4e8" stroke="{INK}" stroke-width="2" stroke-linejoin="round"/>')
    body += (f'<path d="M-20,-9 L5,-10 L25,0 L5,10 L-20,9 Z" fill="#f4f8ff" stroke="{INK}" '
             f'stroke-width="2" stroke-linejoin="round"/>'
             f'<path d="M4,-5 L17,0 L4,5 Z" fill="{CYAN}"/>')
    return (f'<g transform="translate({cx},{cy}) rotate({-90 if up else 0}) scale({scale})">'
            f'{body}</g>')


def ship_box(cx, cy, scale=1.0, up=False):
    """The box the ship touches things with, dashed: 40 x 40 while it faces sideways, 70 x 10
    while it faces up or down."""
    w, h = ((70, 10) if up else (40, 40))
    w, h = w * scale, h * scale
    return (f'<rect x="{cx - w / 2:.1f}" y="{cy - h / 2:.1f}" width="{w:.1f}" height="{h:.1f}" '
            f'fill="{AMBER}" fill-opacity="0.18" stroke="{AMBER}" stroke-width="2" '
            f'stroke-dasharray="4 3"/>')


def card_icon(x, y, w=56, h=38):
    """The key card in short: gold, a dark stripe and a chip."""
    return (f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="5" fill="{GOLD}" '
            f'stroke="{CARD_INK}" stroke-width="2.5"/>'
            f'<rect x="{x + 1}" y="{y + h * 0.16:.1f}" width="{w - 2}" height="{h * 0.16:.1f}" '
            f'fill="{CARD_INK}"/>'
            f'<rect x="{x + w * 0.12:.1f}" y="{y + h * 0.47:.1f}" width="{w * 0.22:.1f}" '
            f'height="{h * 0.29:.1f}" rx="2" fill="#e8f0ff"/>')


def tank_icon(x, y, h=54):
    """The oxygen tank in short: white with green bands."""
    return _placed(x, y, h / 54,
                   f'<rect x="9" y="0" width="12" height="8" fill="{STEEL}"/>'
                   f'<rect x="0" y="6" width="30" height="48" rx="10" fill="#eaf8ff" '
                   f'stroke="{INK}" stroke-width="2.5"/>'
                   f'<rect x="1" y="16" width="28" height="6" fill="{GREEN}"/>'
                   f'<rect x="1" y="42" width="28" height="4" fill="{GREEN}"/>')


def clock_icon(cx, cy, r=18):
    """The time bonus."""
    return (f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{NAVY}" stroke="{CYAN}" stroke-width="4"/>'
            f'<path d="M{cx},{cy - r * 0.6:.1f} L{cx},{cy} L{cx + r * 0.45:.1f},{cy + r * 0.33:.1f}" '
            f'fill="none" stroke="{AMBER}" stroke-width="4" stroke-linecap="round"/>')


def no_tank_icon(cx, cy, h=40):
    """No items used: a tank outline struck through."""
    w = h * 0.6
    return (f'<rect x="{cx - w / 2:.1f}" y="{cy - h / 2:.1f}" width="{w:.1f}" height="{h}" '
            f'rx="{h * 0.22:.1f}" fill="{NAVY}" stroke="{CYAN}" stroke-width="4"/>'
            f'<path d="M{cx - w / 2 + 2:.1f},{cy + h / 2 - 2:.1f} L{cx + w / 2 - 2:.1f},'
            f'{cy - h / 2 + 2:.1f}" stroke="{AMBER}" stroke-width="4"/>')
