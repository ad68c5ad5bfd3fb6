"""The heads-up display: oxygen bar, way point, key-card slot, the red alert and the pod's lit
mark."""

from artlib import frame, glow, linear, radial, text
from style import AMBER, CYAN, CYAN_DIM, CYAN_LIGHT, GOLD, GREEN, NAVY, RED, STEEL, doc, dock_mark

H = "Art Asset/Level/HUD/"

# The bar's track: the fill covers these rows across the whole width, so that when the
# game narrows the fill from the right its left edge stays on the track's left edge.
TRACK_TOP, TRACK_BOTTOM = 38, 62
FILL_TOP, FILL_BOTTOM = 41, 59


def bar_background(w, h, frames):
    body = (f'<rect x="1" y="{TRACK_TOP}" width="{w - 2}" height="{TRACK_BOTTOM - TRACK_TOP}" '
            f'rx="3" fill="{NAVY}" fill-opacity="0.85" stroke="{CYAN_DIM}" stroke-width="2"/>')
    # Tenths of the supply; the alarm threshold (a fifth) in red.
    for i in range(1, 10):
        x = w * i / 10
        colour, length = (RED, 9) if i == 2 else (CYAN_DIM, 5)
        body += (f'<path d="M{x:.1f},{TRACK_TOP - length} L{x:.1f},{TRACK_TOP} '
                 f'M{x:.1f},{TRACK_BOTTOM} L{x:.1f},{TRACK_BOTTOM + length}" stroke="{colour}" '
                 f'stroke-width="2"/>')
    body += text(2, TRACK_TOP - 10, "O₂", 22, CYAN_LIGHT, anchor="start",
                 extra=f'stroke="{NAVY}" stroke-width="3" paint-order="stroke"')
    return doc(w, h, body)


def bar_fill(w, h, frames):
    """Uniform along its width: the game squeezes it horizontally as oxygen runs out."""
    defs = linear("bf", [(0, "#d9fdff", 1), (0.35, CYAN, 1), (1, "#158a9a", 1)])
    body = (f'<rect x="0" y="{FILL_TOP}" width="{w}" height="{FILL_BOTTOM - FILL_TOP}" fill="url(#bf)"/>'
            f'<rect x="0" y="{FILL_TOP + 2}" width="{w}" height="2" fill="#ffffff" opacity="0.7"/>')
    return doc(w, h, body, defs)


# The alert's red band along the edges; the picture is fully clear beyond it, and the HUD
# leaves that middle out of its draws (kRedAlertBand in game/level/HudArt.h).
ALERT_BAND = 72


def red_alert(w, h, frames):
    b = ALERT_BAND
    stops = [(0, "#c0001a", 0.85), (0.3, "#e8142e", 0.45), (1, "#e8142e", 0)]
    # Each band fades inward; where two meet in a corner they lay over each other.
    defs = (linear("ral", stops, 0, 0, 1, 0) + linear("rar", stops, 1, 0, 0, 0)
            + linear("rat", stops, 0, 0, 0, 1) + linear("rab", stops, 0, 1, 0, 0))
    body = (f'<rect x="0" y="0" width="{b}" height="{h}" fill="url(#ral)"/>'
            f'<rect x="{w - b}" y="0" width="{b}" height="{h}" fill="url(#rar)"/>'
            f'<rect x="0" y="0" width="{w}" height="{b}" fill="url(#rat)"/>'
            f'<rect x="0" y="{h - b}" width="{w}" height="{b}" fill="url(#rab)"/>'
            f'<rect x="3" y="3" width="{w - 6}" height="{h - 6}" fill="none" stroke="{RED}" '
            f'stroke-width="6" opacity="0.6"/>')
    return doc(w, h, body, defs)


def way_point(w, h, frames):
    """A light arrow at the right end; the game rotates the canvas about the ship."""
    cy = h / 2
    x1 = w - 4
    defs = linear("wp", [(0, "#ffffff", 1), (1, "#c9d2dc", 1)], 0, 0, 1, 0) + glow("wg", 3)
    body = (f'<path d="M{x1 - 52},{cy - 30} L{x1},{cy} L{x1 - 52},{cy + 30} L{x1 - 38},{cy} Z" '
            f'fill="url(#wp)" stroke="#3a4050" stroke-width="2" stroke-linejoin="round" '
            f'filter="url(#wg)"/>'
            f'<path d="M{x1 - 78},{cy - 22} L{x1 - 56},{cy} L{x1 - 78},{cy + 22}" fill="none" '
            f'stroke="#ffffff" stroke-width="6" stroke-linejoin="round" opacity="0.75"/>'
            f'<path d="M{x1 - 102},{cy - 16} L{x1 - 86},{cy} L{x1 - 102},{cy + 16}" fill="none" '
            f'stroke="#ffffff" stroke-width="5" stroke-linejoin="round" opacity="0.45"/>')
    return doc(w, h, body, defs)


def key_slot(w, h, frames):
    """Left frame: the empty slot; right frame: the key card held."""
    fw = w // frames
    defs = (linear("kc", [(0, GOLD, 1), (1, AMBER, 1)], 0, 0, 1, 1) + glow("kg", 3))
    # Empty: the card's outline where it will go, so the slot says what is missing.
    empty = (f'<rect x="4" y="4" width="{fw - 8}" height="{h - 8}" rx="8" fill="{NAVY}" '
             f'fill-opacity="0.8" stroke="{STEEL}" stroke-width="2.5"/>'
             f'<rect x="12" y="19" width="{fw - 24}" height="{h - 38}" rx="4" fill="{STEEL}" '
             f'fill-opacity="0.15" stroke="{STEEL}" stroke-width="2.5" stroke-dasharray="6 3"/>'
             f'<path d="M13,26.5 L{fw - 13},26.5" stroke="{STEEL}" stroke-width="3"/>'
             f'<rect x="17" y="33" width="10" height="9" rx="1.5" fill="none" stroke="{STEEL}" '
             f'stroke-width="2"/>'
             f'<path d="M32,36 L52,36 M32,40 L47,40" stroke="{STEEL}" stroke-width="2"/>')
    held = (f'<rect x="4" y="4" width="{fw - 8}" height="{h - 8}" rx="8" fill="{NAVY}" '
            f'fill-opacity="0.85" stroke="{AMBER}" stroke-width="3"/>'
            f'<g filter="url(#kg)"><rect x="12" y="19" width="{fw - 24}" height="{h - 38}" rx="4" '
            f'fill="url(#kc)" stroke="#3a2000" stroke-width="2"/></g>'
            f'<rect x="13" y="24" width="{fw - 26}" height="5" fill="#3a2000" opacity="0.8"/>'
            f'<rect x="17" y="33" width="10" height="9" rx="1.5" fill="#e8f0ff"/>'
            f'<path d="M32,36 L52,36 M32,40 L47,40" stroke="#3a2000" stroke-width="2"/>')
    return doc(w, h, frame(0, fw, empty) + frame(1, fw, held), defs)


def dock_mark_lit(w, h, frames):
    """The pod's mark lit up, drawn over it while the ship brings the key card near: the
    square that counts, white-hot, in a green glow that reaches past it."""
    c = w / 2
    defs = radial("dg", [(0, GREEN, 0.0), (0.45, GREEN, 0.0), (0.62, GREEN, 0.75), (1, GREEN, 0)])
    body = f'<rect width="{w}" height="{h}" fill="url(#dg)"/>' + dock_mark(c, c, lit=True)
    return doc(w, h, body, defs)


def drift_dot(w, h, frames):
    """One step of the ship's drift ahead of it: a soft cyan dot."""
    c = w / 2
    defs = radial("dd", [(0, CYAN_LIGHT, 1), (0.55, CYAN, 0.9), (1, CYAN, 0)])
    return doc(w, h, f'<circle cx="{c}" cy="{c}" r="{c}" fill="url(#dd)"/>', defs)


def drift_mark(w, h, frames):
    """Where the drift takes the ship: a chevron pointing along it (the game turns it)."""
    body = (f'<path d="M{w * 0.25},{h * 0.15} L{w * 0.8},{h / 2} L{w * 0.25},{h * 0.85}" '
            f'fill="none" stroke="{CYAN_LIGHT}" stroke-width="4" stroke-linecap="round" '
            f'stroke-linejoin="round" filter="url(#dg2)"/>')
    return doc(w, h, body, glow("dg2", 1.5))


RECIPES = {
    H + "OxygenBarBg.png": bar_background,
    H + "OxygenBarLevel.png": bar_fill,
    H + "RedAlert.png": red_alert,
    H + "WayPoint.png": way_point,
    H + "KeyCard.png": key_slot,
    H + "DockMark.png": dock_mark_lit,
    H + "DriftDot.png": drift_dot,
    H + "DriftMark.png": drift_mark,
}


