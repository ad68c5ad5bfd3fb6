"""Pictures of the things in a level: the ship, pickups, hazards, obstacles and enemies."""

import math
import random

from artlib import chamfer_path, frame, glow, linear, radial, text, text_mid
from style import (AMBER, CYAN, CYAN_LIGHT, NAVY, DANGER, DANGER_CORE, GOLD, GREEN, GREEN_DARK, INK,
                   RED, RED_DARK, STEEL, STEEL_DARK, STEEL_DEEP, arrow_key, bullet_dot, card_icon,
                   dock_mark, doc, hazard_stripes, key_cap, mouse_icon, movable_crate, PAD_TRIGGERS,
                   pad_stick, pad_trigger, panel,
                   ship_icon, star_path, TOUCH_TEXT)

O = "Art Asset/Level/Objects/"
OUTLINE = "#070b18"


def player(w, h, frames):
    """The ship seen from above, nose at the right edge, nozzles a quarter of the height
    either side of its axis at the left edge (where the exhaust leaves)."""
    cy = h / 2
    n1, n2 = h * 0.25, h * 0.75
    defs = (linear("hull", [(0, "#ffffff", 1), (1, "#aebdd6", 1)])
            + linear("wing", [(0, "#e3ebf7", 1), (1, "#8797b8", 1)], 0, 0, 1, 0)
            + linear("cnp", [(0, "#bff8ff", 1), (1, "#1aa3b8", 1)], 0, 0, 1, 0))
    body = ""
    # Swept wings reaching nearly to the top and bottom edges, with an amber flash.
    for sign in (-1, 1):
        tip = cy + sign * (h / 2 - 2)
        body += (f'<path d="M38,{cy + sign * 6} L18,{tip} L5,{tip} L7,{cy + sign * 8} Z" '
                 f'fill="url(#wing)" stroke="{OUTLINE}" stroke-width="1.5" stroke-linejoin="round"/>'
                 f'<path d="M{22},{cy + sign * 28} L{14},{cy + sign * 36}" stroke="{AMBER}" '
                 f'stroke-width="3" stroke-linecap="round"/>')
    # Engine pods on the nozzle lines.
    for ny in (n1, n2):
        body += (f'<rect x="2" y="{ny - 5.5}" width="19" height="11" rx="3" fill="#9aa9c6" '
                 f'stroke="{OUTLINE}" stroke-width="1.5"/>'
                 f'<rect x="0.5" y="{ny - 3.5}" width="4" height="7" rx="1" fill="{AMBER}" '
                 f'stroke="{OUTLINE}" stroke-width="1"/>'
                 f'<path d="M8,{ny} L18,{ny}" stroke="{CYAN}" stroke-width="2"/>')
    # Fuselage with a pointed nose on the right edge.
    body += (f'<path d="M5,{cy - 9} L30,{cy - 10} L{w - 1},{cy} L30,{cy + 10} L5,{cy + 9} Z" '
             f'fill="url(#hull)" stroke="{OUTLINE}" stroke-width="1.5" stroke-linejoin="round"/>'
             f'<path d="M29,{cy - 5.5} L42,{cy} L29,{cy + 5.5} Z" fill="url(#cnp)" stroke="{OUTLINE}" '
             f'stroke-width="1"/>'
             f'<path d="M9,{cy} L24,{cy}" stroke="{CYAN}" stroke-width="2.5"/>')
    return doc(w, h, body, defs)


def key_card(w, h, frames):
    """A gold access card with a chip and a stripe, in a soft halo."""
    defs = (linear("kc", [(0, GOLD, 1), (1, AMBER, 1)], 0, 0, 1, 1)
            + radial("kh", [(0, AMBER, 0.55), (0.7, AMBER, 0.15), (1, AMBER, 0)]))
    body = (f'<circle cx="{w / 2}" cy="{h / 2}" r="{w / 2}" fill="url(#kh)"/>'
            f'<rect x="5" y="11" width="{w - 10}" height="{h - 22}" rx="4" fill="url(#kc)" '
            f'stroke="#3a2000" stroke-width="2"/>'
            f'<rect x="6" y="15" width="{w - 12}" height="5" fill="#3a2000" opacity="0.8"/>'
            f'<rect x="10" y="24" width="10" height="9" rx="1.5" fill="#e8f0ff" stroke="#3a2000" '
            f'stroke-width="1.2"/>'
            f'<path d="M24,27 L39,27 M24,31 L35,31" stroke="#3a2000" stroke-width="2"/>')
    return doc(w, h, body, defs)


def escape_pod(w, h, frames):
    """A round pod seen from above; at its exact centre, on a dark hatch, the green square
    the ship must cover to dock."""
    c = w / 2
    defs = (radial("ph", [(0, "#f2f6ff", 1), (0.75, "#b4c2dc", 1), (1, "#6c7c9c", 1)])
            + radial("hg", [(0, "#12402a", 1), (0.8, "#0c2c1e", 1), (1, GREEN_DARK, 1)])
            + radial("pg", [(0.6, GREEN, 0), (0.85, GREEN, 0.35), (1, GREEN, 0)])
            + glow("lg", 3))
    body = f'<circle cx="{c}" cy="{c}" r="{c - 1}" fill="url(#pg)"/>'
    body += (f'<circle cx="{c}" cy="{c}" r="{c - 18}" fill="url(#ph)" stroke="{OUTLINE}" '
             f'stroke-width="4"/>')
    # Hull plating: radial seams and a ring.
    for i in range(12):
        a = math.radians(i * 30 + 15)
        r0, r1 = c * 0.52, c - 22
        body += (f'<path d="M{c + r0 * math.cos(a):.1f},{c + r0 * math.sin(a):.1f} '
                 f'L{c + r1 * math.cos(a):.1f},{c + r1 * math.sin(a):.1f}" stroke="{STEEL}" '
                 f'stroke-width="2.5"/>')
    body += (f'<circle cx="{c}" cy="{c}" r="{c * 0.52}" fill="{STEEL_DEEP}" stroke="{OUTLINE}" '
             f'stroke-width="4"/>')
    # Beacon lights around the rim.
    for i in range(8):
        if i == 6:
            continue  # the name is written there
        a = math.radians(i * 45)
        r = c - 34
        body += (f'<circle cx="{c + r * math.cos(a):.1f}" cy="{c + r * math.sin(a):.1f}" r="7" '
                 f'fill="{GREEN}" stroke="{OUTLINE}" stroke-width="2" filter="url(#lg)"/>')
    # Docking chevrons pointing in to the hatch.
    for i in range(4):
        a = math.radians(i * 90 + 45)
        ca, sa = math.cos(a), math.sin(a)
        r = c * 0.42
        tip = (c + (r - 16) * ca, c + (r - 16) * sa)
        l = (c + r * ca - 12 * sa, c + r * sa + 12 * ca)
        rr = (c + r * ca + 12 * sa, c + r * sa - 12 * ca)
        body += (f'<path d="M{l[0]:.1f},{l[1]:.1f} L{tip[0]:.1f},{tip[1]:.1f} L{rr[0]:.1f},{rr[1]:.1f}" '
                 f'fill="none" stroke="{AMBER}" stroke-width="6" stroke-linecap="round"/>')
    # The hatch, dark, and on it the square that counts: dock by covering it with the ship.
    body += (f'<circle cx="{c}" cy="{c}" r="{c * 0.26}" fill="url(#hg)" stroke="{OUTLINE}" '
             f'stroke-width="4"/>' + dock_mark(c, c, lit=False))
    body += text(c, c - c * 0.58 - 4, "ESCAPE", 30, INK, spacing=6)
    return doc(w, h, body, defs)


def bolt(rnd, x0, x1, y, spread, steps):
    pts = [(x0, y)]
    for i in range(1, steps):
        pts.append((x0 + (x1 - x0) * i / steps + rnd.uniform(-4, 4), y + rnd.uniform(-spread, spread)))
    pts.append((x1, y))
    return "M" + " L".join(f"{px:.1f},{py:.1f}" for px, py in pts)


def electric_strip(w, h, frames):
    """Two warning-striped emitter posts with current crackling between them in the danger
    colours; each frame a new arc."""
    fw = w // frames
    rnd = random.Random(404)
    defs = (f'<filter id="zap" x="-0.1" y="-1" width="1.2" height="3">'
            f'<feGaussianBlur in="SourceGraphic" stdDeviation="2.2" result="b"/>'
            f'<feMerge><feMergeNode in="b"/><feMergeNode in="b"/>'
            f'<feMergeNode in="SourceGraphic"/></feMerge></filter>')
    stripes, band = hazard_stripes(0, 0, 16, h, "es", period=10)
    defs += stripes
    cells = ""
    for f in range(frames):
        cy = h / 2
        b = (f'<rect x="16" y="{cy - 8}" width="{fw - 32}" height="16" fill="{RED}" '
             f'opacity="0.22"/>')
        b += (f'<path d="{bolt(rnd, 16, fw - 16, cy, h * 0.32, 26)}" fill="none" stroke="{RED}" '
              f'stroke-width="5" stroke-linejoin="round" filter="url(#zap)" opacity="0.9"/>')
        b += (f'<path d="{bolt(rnd, 16, fw - 16, cy, h * 0.36, 18)}" fill="none" stroke="{DANGER}" '
              f'stroke-width="3" stroke-linejoin="round" filter="url(#zap)"/>')
        b += (f'<path d="{bolt(rnd, 16, fw - 16, cy, h * 0.22, 30)}" fill="none" '
              f'stroke="{DANGER_CORE}" stroke-width="2" stroke-linejoin="round"/>')
        for x in (0, fw - 16):
            b += (f'<g transform="translate({x},0)"><clipPath id="pc{f}{x}"><rect x="1" y="1" '
                  f'width="14" height="{h - 2}" rx="3"/></clipPath>'
                  f'<g clip-path="url(#pc{f}{x})">{band}</g>'
                  f'<rect x="1" y="1" width="14" height="{h - 2}" rx="3" fill="none" '
                  f'stroke="{OUTLINE}" stroke-width="2"/></g>')
        cells += frame(f, fw, b)
    return doc(w, h, cells, defs)


def _rock_path(rnd, cx, cy, r, points=13, rough=0.16):
    pts = []
    for i in range(points):
        a = 2 * math.pi * i / points + rnd.uniform(-0.12, 0.12)
        rr = r * (1 - rnd.uniform(0, rough))
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return "M" + " L".join(f"{x:.1f},{y:.1f}" for x, y in pts) + " Z"


def asteroid(seed, light, dark, crater):
    def make(w, h, frames):
        rnd = random.Random(seed)
        c = w / 2
        defs = radial(f"ar{seed}", [(0, light, 1), (0.75, dark, 1), (1, dark, 1)], 0.38, 0.34, 0.75)
        body = (f'<path d="{_rock_path(rnd, c, c, c - 3)}" fill="url(#ar{seed})" stroke="{OUTLINE}" '
                f'stroke-width="4" stroke-linejoin="round"/>')
        for _ in range(7):
            a, d = rnd.uniform(0, 2 * math.pi), rnd.uniform(0, c * 0.55)
            r = rnd.uniform(7, 18)
            x, y = c + d * math.cos(a), c + d * math.sin(a)
            body += (f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{r:.1f}" fill="{crater}" opacity="0.75"/>'
                     f'<path d="M{x - r * 0.8:.1f},{y + r * 0.45:.1f} A{r:.1f},{r:.1f} 0 0 0 '
                     f'{x + r * 0.8:.1f},{y + r * 0.45:.1f}" fill="none" stroke="{light}" '
                     f'stroke-width="2" opacity="0.6"/>')
        return doc(w, h, body, defs)
    return make


def hull_plate(w, h, frames):
    """A torn piece of hull with rivets and a dull painted band."""
    rnd = random.Random(7)
    pts = [(8, 14), (50, 4), (96, 12), (150, 6), (156, 60), (148, 110), (154, 152),
           (100, 150), (62, 156), (10, 148), (4, 96), (12, 56)]
    d = "M" + " L".join(f"{x},{y}" for x, y in pts) + " Z"
    defs = linear("hp", [(0, "#9aa7c0", 1), (1, "#4b5672", 1)], 0, 0, 1, 1)
    body = (f'<path d="{d}" fill="url(#hp)" stroke="{OUTLINE}" stroke-width="4" '
            f'stroke-linejoin="round"/>'
            f'<clipPath id="hc"><path d="{d}"/></clipPath>'
            f'<g clip-path="url(#hc)">'
            f'<rect x="0" y="62" width="{w}" height="22" fill="{STEEL_DARK}"/>'
            f'<path d="M0,62 L{w},62 M0,84 L{w},84" stroke="{OUTLINE}" stroke-width="2"/>'
            f'<path d="M0,73 L{w},73" stroke="{STEEL}" stroke-width="2" opacity="0.6"/>')
    body += (f'<path d="M54,0 L54,62 M54,84 L54,{h} M108,0 L108,62 M108,84 L108,{h}" '
             f'stroke="{STEEL_DARK}" stroke-width="3"/>')
    for x in (30, 80, 130):
        for y in (30, 112, 138):
            body += f'<circle cx="{x + rnd.uniform(-2, 2):.1f}" cy="{y}" r="3" fill="#dde5f2"/>'
    body += '</g>'
    return doc(w, h, body, defs)


def station_block(w, h, frames):
    """A square station module with panels, unlit windows and vents, all in hull greys."""
    defs = linear("sb", [(0, "#7c8aa8", 1), (1, "#3a445d", 1)], 0, 0, 1, 1)
    body = (f'<path d="{chamfer_path(4, 4, w - 8, h - 8, 22, (1, 1, 1, 1))}" fill="url(#sb)" '
            f'stroke="{OUTLINE}" stroke-width="4"/>'
            f'<path d="{chamfer_path(24, 24, w - 48, h - 48, 12, (1, 1, 1, 1))}" fill="{STEEL_DEEP}" '
            f'stroke="{STEEL}" stroke-width="3"/>')
    for i in range(4):
        body += (f'<rect x="{36 + i * 23}" y="40" width="15" height="11" rx="2" fill="#6f7f9c" '
                 f'stroke="{OUTLINE}" stroke-width="1.5"/>')
    for i in range(3):
        body += (f'<rect x="40" y="{72 + i * 18}" width="80" height="8" fill="{STEEL_DARK}" '
                 f'stroke="{OUTLINE}" stroke-width="1.5"/>')
    for x, y in ((w - 26, 26), (26, h - 26), (26, 26), (w - 26, h - 26)):
        body += f'<circle cx="{x}" cy="{y}" r="5" fill="{STEEL}" stroke="{OUTLINE}" stroke-width="1.5"/>'
    return doc(w, h, body, defs)


def rock_cluster(w, h, frames):
    """Three boulders frozen together, in dull grey-brown."""
    rnd = random.Random(31)
    defs = radial("rc", [(0, "#a49d94", 1), (0.8, "#4f4a45", 1), (1, "#3b3733", 1)], 0.38, 0.34, 0.75)
    body = ""
    for cx, cy, r in ((56, 60, 50), (110, 70, 44), (78, 112, 44)):
        body += (f'<path d="{_rock_path(rnd, cx, cy, r, 11, 0.2)}" fill="url(#rc)" '
                 f'stroke="{OUTLINE}" stroke-width="4" stroke-linejoin="round"/>')
        for _ in range(3):
            a, d = rnd.uniform(0, 2 * math.pi), rnd.uniform(0, r * 0.45)
            cr = rnd.uniform(5, 10)
            body += (f'<circle cx="{cx + d * math.cos(a):.1f}" cy="{cy + d * math.sin(a):.1f}" '
                     f'r="{cr:.1f}" fill="#2f2b28" opacity="0.6"/>')
    return doc(w, h, body, defs)


def movable(kind):
    def make(w, h, frames):
        defs, body = movable_crate(kind, 0, 0, w, kind)
        return doc(w, h, body, defs)
    return make


def oxygen_tank(w, h, frames):
    defs = (linear("ot", [(0, "#dff6ff", 1), (0.45, "#ffffff", 1), (1, "#7fb7cc", 1)], 0, 0, 1, 0)
            + radial("oh", [(0, CYAN, 0.5), (1, CYAN, 0)]))
    body = (f'<ellipse cx="{w / 2}" cy="{h / 2 + 4}" rx="{w / 2}" ry="{h / 2 - 2}" fill="url(#oh)"/>'
            f'<rect x="{w / 2 - 7}" y="3" width="14" height="12" rx="2" fill="{STEEL}" '
            f'stroke="{OUTLINE}" stroke-width="2"/>'
            f'<rect x="{w / 2 - 12}" y="2" width="24" height="5" rx="2" fill="{GREEN}" '
            f'stroke="{OUTLINE}" stroke-width="1.5"/>'
            f'<rect x="8" y="13" width="{w - 16}" height="{h - 17}" rx="14" fill="url(#ot)" '
            f'stroke="{OUTLINE}" stroke-width="2.5"/>'
            f'<rect x="9.5" y="24" width="{w - 19}" height="8" fill="{GREEN}"/>'
            f'<rect x="9.5" y="{h - 22}" width="{w - 19}" height="6" fill="{GREEN}"/>'
            + text_mid(w / 2, h / 2 + 8, "O₂", 20, "#0a5a70"))
    return doc(w, h, body, defs)


def sparkle(core, halo, shape="star"):
    def make(w, h, frames):
        c = w / 2
        defs = radial("sg", [(0, halo, 0.95), (0.45, halo, 0.45), (1, halo, 0)])
        if shape == "star":
            fg = (f'<path d="{star_path(c, c + 0.5, c * 0.98, c * 0.42, 5)}" fill="{core}" '
                  f'stroke="#ffffff" stroke-width="0.8"/>')
        else:
            fg = (f'<path d="M{c - 6},{c} L{c + 6},{c} M{c},{c - 6} L{c},{c + 6}" stroke="{core}" '
                  f'stroke-width="3.5" stroke-linecap="round"/>')
        body = f'<circle cx="{c}" cy="{c}" r="{c}" fill="url(#sg)"/>' + fg
        return doc(w, h, body, defs)
    return make


def beam(colour, core, pointing):
    """Chevrons along a glowing band; 25 px apart so the picture wraps across its width."""
    def make(w, h, frames):
        defs = linear("bm", [(0, colour, 0), (0.5, colour, 0.55), (1, colour, 0)])
        body = f'<rect width="{w}" height="{h}" fill="url(#bm)"/>'
        body += f'<rect y="{h / 2 - 1.5}" width="{w}" height="3" fill="{core}" opacity="0.8"/>'
        period = 25
        for x in range(-period, w + period, period):
            if pointing == "in":
                d = f"M{x + 13},{2} L{x + 4},{h / 2} L{x + 13},{h - 2}"
            else:
                d = f"M{x + 4},{2} L{x + 13},{h / 2} L{x + 4},{h - 2}"
            body += (f'<path d="{d}" fill="none" stroke="{core}" stroke-width="3.5" '
                     f'stroke-linejoin="round"/>')
        return doc(w, h, body, defs)
    return make


def enemy_ship(w, h, frames):
    """A hostile drone: four orange claws around a red eye; the two frames swap its lights."""
    fw = w // frames
    c = fw / 2
    cells = ""
    defs = (radial("eh", [(0, "#6b2333", 1), (1, "#2a0c16", 1)], 0.4, 0.35, 0.7)
            + radial("ey0", [(0, "#ffd0c0", 1), (0.4, RED, 1), (1, RED_DARK, 1)])
            + radial("ey1", [(0, "#ffffff", 1), (0.5, "#ff8a4a", 1), (1, RED, 1)])
            + radial("ehalo", [(0, RED, 0.45), (1, RED, 0)])
            + glow("el", 2.5))
    for f in range(frames):
        b = f'<circle cx="{c}" cy="{c}" r="{c}" fill="url(#ehalo)" opacity="{0.6 + 0.4 * f}"/>'
        for i in range(4):
            a = math.radians(i * 90 + 45)
            ca, sa = math.cos(a), math.sin(a)
            tip = (c + (c - 3) * ca, c + (c - 3) * sa)
            l = (c + 22 * ca - 14 * sa, c + 22 * sa + 14 * ca)
            r = (c + 22 * ca + 14 * sa, c + 22 * sa - 14 * ca)
            b += (f'<path d="M{l[0]:.1f},{l[1]:.1f} L{tip[0]:.1f},{tip[1]:.1f} L{r[0]:.1f},{r[1]:.1f} Z" '
                  f'fill="#d8481c" stroke="{OUTLINE}" stroke-width="2.5" stroke-linejoin="round"/>')
        b += (f'<circle cx="{c}" cy="{c}" r="28" fill="url(#eh)" stroke="{OUTLINE}" stroke-width="3"/>'
              f'<circle cx="{c}" cy="{c}" r="28" fill="none" stroke="#c23a52" stroke-width="2"/>'
              f'<circle cx="{c}" cy="{c}" r="14" fill="url(#ey{f})" filter="url(#el)"/>')
        for i in range(4):
            a = math.radians(i * 90)
            on = (i + f) % 2 == 0
            b += (f'<circle cx="{c + 21 * math.cos(a):.1f}" cy="{c + 21 * math.sin(a):.1f}" r="3.5" '
                  f'fill="{AMBER if on else "#3a1420"}"/>')
        cells += frame(f, fw, b)
    return doc(w, h, cells, defs)


def cannon(w, h, frames):
    """A turret that turns about its centre; the barrel points to +x (the right edge).
    Warning stripes round its base and a red muzzle mark it as a danger."""
    c = w / 2
    defs = (radial("cb", [(0, "#8a97b4", 1), (1, "#3b455e", 1)], 0.4, 0.35, 0.7)
            + linear("brl", [(0, "#c5cfe2", 1), (1, "#5a6684", 1)]))
    pts = [(c + 30 * math.cos(math.radians(a)), c + 30 * math.sin(math.radians(a)))
           for a in range(22, 382, 45)]
    octagon = "M" + " L".join(f"{x:.1f},{y:.1f}" for x, y in pts) + " Z"
    stripes, band = hazard_stripes(0, 0, w, h, "cn", period=10)
    defs += stripes
    body = (f'<clipPath id="oc"><path d="{octagon}"/></clipPath>'
            f'<g clip-path="url(#oc)">{band}</g>'
            f'<path d="{octagon}" fill="none" stroke="{OUTLINE}" stroke-width="3"/>'
            f'<circle cx="{c}" cy="{c}" r="21" fill="url(#cb)" stroke="{OUTLINE}" stroke-width="3"/>'
            f'<rect x="{c}" y="{c - 12}" width="{w - c - 2}" height="9" rx="2" fill="url(#brl)" '
            f'stroke="{OUTLINE}" stroke-width="2"/>'
            f'<rect x="{c}" y="{c + 3}" width="{w - c - 2}" height="9" rx="2" fill="url(#brl)" '
            f'stroke="{OUTLINE}" stroke-width="2"/>'
            f'<rect x="{w - 9}" y="{c - 14}" width="8" height="28" rx="2" fill="{RED}" '
            f'stroke="{OUTLINE}" stroke-width="2"/>'
            f'<circle cx="{c}" cy="{c}" r="13" fill="{RED_DARK}" stroke="{OUTLINE}" stroke-width="3"/>'
            f'<circle cx="{c}" cy="{c}" r="6" fill="{DANGER}"/>')
    return doc(w, h, body, defs)


def bullet(w, h, frames):
    """A bright core in an orange glow, so a shot reads even at this size."""
    defs, body = bullet_dot(w / 2, h / 2, w / 2, "")
    return doc(w, h, body, defs)


# Where the keyboard's panels leave room for the bound keys' caps, which the game draws there
# (centres; 46-pixel caps for thrust up, left, down, right; 38-pixel ones for pull and push).
# game/level/TutorialPanel.cpp holds the same places.
THRUST_KEY_PLACES = ((109, 103), (57, 155), (109, 155), (161, 155))
BEAM_KEY_PLACES = ((141, 85), (369, 85))


def flight_panel(w, h, left, right):
    """The flight's controls: `left` thrusts, `right` aims (SVG of each, over their words)."""
    body = panel(2, 2, w - 4, h - 4, "FLIGHT CONTROLS") + left + right
    body += text(109, 212, "THRUST", 22, AMBER, spacing=3)
    body += text(327, 212, "AIM / TURN", 22, AMBER, spacing=3)
    body += text(w / 2, h - 24, "No drag in space: thrust the other way to stop", 17, CYAN_LIGHT,
                 bold=False)
    return doc(w, h, body)


def tutorial_keyboard(w, h, frames):
    aim = (mouse_icon(300, 74, 54)
           + f'<path d="M275,100 A60,60 0 0 0 275,160" fill="none" stroke="{CYAN}" stroke-width="3"/>'
           f'<path d="M268,152 L275,164 L284,154" fill="none" stroke="{CYAN}" stroke-width="3"/>')
    return flight_panel(w, h, "", aim)


def tutorial_pad(w, h, frames):
    """The flight on a pad, whatever its maker: the left stick thrusts, the right one aims."""
    return flight_panel(w, h, pad_stick(109, 128, 44, "L"), pad_stick(327, 128, 44, "R"))


def touch_ring(cx, cy, r, dot=True):
    """A fingertip on the glass: a ring, and its dot when the finger rests there."""
    body = (f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{NAVY}" fill-opacity="0.5" '
            f'stroke="{CYAN}" stroke-width="3"/>')
    if dot:
        body += f'<circle cx="{cx}" cy="{cy}" r="{r * 0.35:.1f}" fill="{CYAN_LIGHT}"/>'
    return body


def tutorial_touch(w, h, frames):
    """The flight on a touch screen: the left thumb's stick thrusts, the right finger aims.
    Its words are sized to read on a phone."""
    body = panel(2, 2, w - 4, h - 4, "FLIGHT CONTROLS")
    body += touch_ring(112, 112, 40, dot=False) + touch_ring(130, 96, 16)
    body += text(112, 184, "STICK: THRUST", TOUCH_TEXT, AMBER, spacing=2)
    body += touch_ring(340, 112, 20)
    body += (f'<path d="M302,144 A52,52 0 0 1 302,80" fill="none" stroke="{CYAN}" stroke-width="3"/>'
             f'<path d="M294,92 L302,78 L310,92" fill="none" stroke="{CYAN}" stroke-width="3"/>')
    body += text(340, 184, "DRAG: AIM", TOUCH_TEXT, AMBER, spacing=2)
    body += text(w / 2, h - 24, "No drag: thrust the other way to stop", TOUCH_TEXT, CYAN_LIGHT,
                 bold=False)
    return doc(w, h, body)


def beam_controls_mouse():
    body = ""
    for x, lit, word in ((34, "left", "PULL"), (262, "right", "PUSH")):
        body += mouse_icon(x, 60, 40, lit)
        body += text(x + 62, 92, "or", 17, CYAN_LIGHT, bold=False, anchor="start")
        body += text(x + 64, 140, word, 21, AMBER, spacing=3)
    return body


def beam_controls_pad(layout):
    """The beam on a pad: the triggers as its maker prints them."""
    def controls():
        body = ""
        for x, name, word in zip((130, 350), PAD_TRIGGERS[layout], ("PULL", "PUSH")):
            body += pad_trigger(x - 34, 62, name, 48)
            body += text(x, 140, word, 21, AMBER, spacing=3)
        return body
    return controls


def beam_controls_touch():
    body = ""
    for x, word in ((130, "PULL"), (350, "PUSH")):
        body += touch_ring(x, 88, 30)
        body += text(x, 140, f"HOLD {word}", TOUCH_TEXT, AMBER, spacing=3)
    return body


def tutorial_beam(controls, words=None):
    """The beam's controls, and what this level asks of it: the crates that plug the key card's
    tunnel, pushed in ahead of the ship. `words`: the lines beside the tunnel, larger, for a
    touch screen."""
    def make(w, h, frames):
        return beam_panel(w, h, controls(), words)
    return make


def beam_panel(w, h, controls, words=None):
    body = panel(2, 2, w - 4, h - 4, "TRACTOR BEAM") + controls
    # The tunnel's mouth: rock above and below, two crates in it, the key card behind them,
    # and the ship pushing them in.
    y = 212
    defs = ""
    for top in (y - 56, y + 22):
        body += (f'<rect x="150" y="{top}" width="150" height="34" rx="4" fill="{STEEL_DARK}" '
                 f'stroke="{OUTLINE}" stroke-width="2"/>')
    body += card_icon(254, y - 13, 38, 26)
    for i, x in enumerate((112, 152)):
        d, crate = movable_crate(1 + i, x, y - 19, 38, f"t{i}")
        defs += d
        body += crate
    body += (f'<path d="M58,{y} L112,{y - 12} L112,{y + 12} Z" fill="{AMBER}" opacity="0.55"/>'
             + ship_icon(40, y, 0.5))
    if words:
        for i, line in enumerate(words):
            body += text(312, y - 18 + 28 * i, line, TOUCH_TEXT, CYAN_LIGHT, anchor="start",
                         bold=i == 0)
    else:
        body += text(312, y - 26, "The card's tunnel", 17, CYAN_LIGHT, anchor="start")
        body += text(312, y - 4, "is plugged: push", 17, CYAN_LIGHT, anchor="start", bold=False)
        body += text(312, y + 18, "the crates in", 17, CYAN_LIGHT, anchor="start", bold=False)
        body += text(312, y + 40, "ahead of you", 17, CYAN_LIGHT, anchor="start", bold=False)
    return doc(w, h, body, defs)

RECIPES = {
    "Art Asset/Level/Player.png": player,
    O + "Keycard.png": key_card,
    O + "KeyCard.png": key_card,
    O + "EscapePod.png": escape_pod,
    O + "ElectricStrip.png": electric_strip,
    O + "StaticObject1.png": asteroid(11, "#a89a8c", "#4d4139", "#3a302a"),
    O + "StaticObject2.png": hull_plate,
    O + "StaticObject3.png": station_block,
    O + "StaticObject4.png": asteroid(23, "#b4b8bf", "#474c55", "#34383f"),
    O + "StaticObject5.png": rock_cluster,
    O + "DynamicObject1.png": movable(1),
    O + "DynamicObject2.png": movable(2),
    O + "Oxygen.png": oxygen_tank,
    O + "KeyStar.png": sparkle(GOLD, AMBER),
    O + "OxygenGain.png": sparkle("#eafffb", CYAN, "plus"),
    O + "oxygenGain.png": sparkle("#eafffb", CYAN, "plus"),
    O + "Raycast/RaycastInwardsTexture.png": beam(CYAN, "#e6fdff", "in"),
    O + "Raycast/RaycastOutwardsTexture.png": beam(AMBER, "#fff0c8", "out"),
    O + "EnemyShip.png": enemy_ship,
    O + "EnemyCannon.png": cannon,
    O + "EnemyBullet.png": bullet,
    "Art Asset/Level/InGameTutorial/Tutorial_Keyboard.png": tutorial_keyboard,
    "Art Asset/Level/InGameTutorial/Tutorial_Mouse.png": tutorial_beam(beam_controls_mouse),
    "Art Asset/Level/InGameTutorial/Tutorial_Touch.png": tutorial_touch,
    "Art Asset/Level/InGameTutorial/Tutorial_Pad.png": tutorial_pad,
    "Art Asset/Level/InGameTutorial/Tutorial_PadBeam_Xbox.png": tutorial_beam(beam_controls_pad("xbox")),
    "Art Asset/Level/InGameTutorial/Tutorial_PadBeam_PlayStation.png": tutorial_beam(
        beam_controls_pad("playstation")),
    "Art Asset/Level/InGameTutorial/Tutorial_PadBeam_Nintendo.png": tutorial_beam(
        beam_controls_pad("nintendo")),
    "Art Asset/Level/InGameTutorial/Tutorial_TouchBeam.png": tutorial_beam(
        beam_controls_touch, ["The tunnel is", "plugged: push", "the crates in"]),
}
