"""The touch controls drawn over flight on a touch screen: the floating stick's ring and knob,
the pause button and the beam's pull and push buttons. Two-frame buttons: left at rest, right
held. Drawn see-through enough to leave the level readable under a thumb."""

from artlib import frame, glow, radial, text_mid
from style import AMBER, CYAN, CYAN_DIM, CYAN_LIGHT, GOLD, INK, NAVY, doc

T = "Art Asset/Level/Touch/"


def stick_base(w, h, frames):
    c, r = w / 2, w / 2 - 4
    defs = radial("sb", [(0, NAVY, 0.15), (0.7, NAVY, 0.45), (1, CYAN_DIM, 0.6)])
    body = (f'<circle cx="{c}" cy="{c}" r="{r}" fill="url(#sb)" stroke="{CYAN}" '
            f'stroke-width="3" stroke-opacity="0.8"/>'
            f'<circle cx="{c}" cy="{c}" r="{r * 0.28:.1f}" fill="none" stroke="{CYAN_DIM}" '
            f'stroke-width="2" stroke-dasharray="4 5"/>')
    # Arrow heads on the four axes: the stick thrusts along the screen's axes.
    for dx, dy in ((0, -1), (1, 0), (0, 1), (-1, 0)):
        tip = (c + dx * (r - 10), c + dy * (r - 10))
        back = (c + dx * (r - 26), c + dy * (r - 26))
        side = (-dy * 10, dx * 10)
        body += (f'<path d="M{tip[0]:.1f},{tip[1]:.1f} L{back[0] + side[0]:.1f},'
                 f'{back[1] + side[1]:.1f} L{back[0] - side[0]:.1f},{back[1] - side[1]:.1f} Z" '
                 f'fill="{CYAN}" fill-opacity="0.8"/>')
    return doc(w, h, body, defs)


def stick_knob(w, h, frames):
    c = w / 2
    defs = radial("sk", [(0, CYAN_LIGHT, 1), (0.55, CYAN, 0.95), (1, CYAN_DIM, 0.9)], 0.4, 0.35,
                  0.7) + glow("kg", 3)
    body = (f'<circle cx="{c}" cy="{c}" r="{c - 10}" fill="url(#sk)" stroke="{CYAN_LIGHT}" '
            f'stroke-width="3" filter="url(#kg)"/>'
            f'<circle cx="{c}" cy="{c}" r="{(c - 10) * 0.45:.1f}" fill="none" stroke="{NAVY}" '
            f'stroke-width="2" stroke-opacity="0.6"/>')
    return doc(w, h, body, defs)


def round_button(symbol):
    """A round two-frame button with `symbol(cx, cy, r, colour)` drawn in its middle."""
    def face(fw, h, held, uid):
        c, r = fw / 2, fw / 2 - 5
        ring, fill, ink = (GOLD, AMBER, INK) if held else (CYAN, NAVY, CYAN_LIGHT)
        opacity = 0.95 if held else 0.6
        return (f'<circle cx="{c}" cy="{h / 2}" r="{r}" fill="{fill}" fill-opacity="{opacity}" '
                f'stroke="{ring}" stroke-width="4"/>'
                f'<circle cx="{c}" cy="{h / 2}" r="{r - 8}" fill="none" stroke="{ring}" '
                f'stroke-width="2" stroke-opacity="0.5"/>' + symbol(c, h / 2, r, ink))

    def make(w, h, frames):
        fw = w // frames
        return doc(w, h, frame(0, fw, face(fw, h, False, 0)) + frame(1, fw, face(fw, h, True, 1)))
    return make


def pause_symbol(cx, cy, r, ink):
    bw, bh = r * 0.22, r * 0.9
    return "".join(f'<rect x="{cx + dx - bw / 2:.1f}" y="{cy - bh / 2:.1f}" width="{bw:.1f}" '
                   f'height="{bh:.1f}" rx="2" fill="{ink}"/>' for dx in (-r * 0.25, r * 0.25))


def beam_symbol(pull):
    """Chevrons toward the ship for pull, away from it for push, under a word."""
    def draw(cx, cy, r, ink):
        body = ""
        for i in (-1, 0, 1):
            x = cx + i * r * 0.28
            s = r * 0.2 * (-1 if pull else 1)
            body += (f'<path d="M{x - s:.1f},{cy - r * 0.42:.1f} L{x + s:.1f},{cy - r * 0.2:.1f} '
                     f'L{x - s:.1f},{cy + 0.02 * r:.1f}" fill="none" stroke="{ink}" '
                     f'stroke-width="5" stroke-linecap="round" stroke-linejoin="round"/>')
        body += text_mid(cx, cy + r * 0.42, "PULL" if pull else "PUSH", r * 0.36, ink, spacing=1)
        return body
    return draw


RECIPES = {
    T + "StickBase.png": stick_base,
    T + "StickKnob.png": stick_knob,
    T + "Pause.png": round_button(pause_symbol),
    T + "Pull.png": round_button(beam_symbol(True)),
    T + "Push.png": round_button(beam_symbol(False)),
}
