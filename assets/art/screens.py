"""Full-window pictures: the backdrop, help pages, credits roll and loading screen."""

from artlib import chamfer_path, linear, radial, text, text_mid
from style import (AMBER, CYAN, CYAN_DIM, CYAN_LIGHT, GOLD, GREEN, INK, NAVY, RED, STEEL, WHITE,
                   doc, heading_body, key_cap, mouse_icon, panel, starfield)


def background(w, h, frames):
    defs, body = starfield(w, h, seed=2024, stars=240)
    return doc(w, h, body, defs)


# ---------------------------------------------------------------- help pages

def _arrow_cap(x, y, up, size):
    cap = key_cap(x, y, " ", size=size)
    cx, cy, s = x + size / 2, y + size / 2 - 3, size * 0.22
    sign = -1 if up else 1
    return cap + (f'<path d="M{cx - s:.1f},{cy - sign * s * 0.6:.1f} L{cx:.1f},{cy + sign * s * 0.8:.1f} '
                  f'L{cx + s:.1f},{cy - sign * s * 0.6:.1f} Z" fill="{CYAN_LIGHT}"/>')


def _card_icon(x, y):
    return (f'<rect x="{x}" y="{y}" width="56" height="38" rx="5" fill="{GOLD}" stroke="#3a2000" '
            f'stroke-width="2.5"/><rect x="{x + 1}" y="{y + 6}" width="54" height="6" fill="#3a2000"/>'
            f'<rect x="{x + 7}" y="{y + 18}" width="12" height="11" rx="2" fill="#e8f0ff"/>')


def _pod_icon(cx, cy):
    return (f'<circle cx="{cx}" cy="{cy}" r="30" fill="#b4c2dc" stroke="{INK}" stroke-width="3"/>'
            f'<circle cx="{cx}" cy="{cy}" r="16" fill="{STEEL}" stroke="{INK}" stroke-width="2"/>'
            f'<circle cx="{cx}" cy="{cy}" r="9" fill="{GREEN}"/>')


def _tank_icon(x, y):
    return (f'<rect x="{x + 9}" y="{y}" width="12" height="8" fill="{STEEL}"/>'
            f'<rect x="{x}" y="{y + 6}" width="30" height="48" rx="10" fill="#eaf8ff" stroke="{INK}" '
            f'stroke-width="2.5"/><rect x="{x + 1}" y="{y + 16}" width="28" height="6" fill="{GREEN}"/>')


def _zap_icon(x, y):
    return (f'<path d="M{x + 22},{y} L{x + 4},{y + 30} L{x + 18},{y + 30} L{x + 10},{y + 56} '
            f'L{x + 34},{y + 20} L{x + 20},{y + 20} L{x + 28},{y} Z" fill="#b9a8ff" stroke="{INK}" '
            f'stroke-width="2.5" stroke-linejoin="round"/>')


def _enemy_icon(cx, cy):
    return (f'<circle cx="{cx}" cy="{cy}" r="20" fill="#6b2333" stroke="{INK}" stroke-width="2.5"/>'
            f'<circle cx="{cx}" cy="{cy}" r="9" fill="{RED}"/>')


def _crate_icon(x, y):
    return (f'<rect x="{x}" y="{y}" width="50" height="50" rx="4" fill="#2f9f8c" stroke="{INK}" '
            f'stroke-width="2.5"/><path d="M{x + 8},{y + 8} L{x + 42},{y + 42} M{x + 42},{y + 8} '
            f'L{x + 8},{y + 42}" stroke="#0f3d38" stroke-width="3"/>')


def _lines(x, y, lines, size=19, colour=CYAN_LIGHT, gap=25):
    out = ""
    for i, line in enumerate(lines):
        bold = line.startswith("*")
        s = line.lstrip("*")
        out += text(x, y + i * gap, s, size, WHITE if bold else colour, anchor="start", bold=bold)
    return out


def help_body(w, top, bottom):
    """Three panels: flying, the beam, and how to escape; then the two other keys."""
    gap, margin = 20, 30
    pw = (w - 2 * margin - 2 * gap) / 3
    ph = bottom - top
    row = (ph - 60) / 3
    xs = [margin + i * (pw + gap) for i in range(3)]
    body = ""
    titles = (("FLY", None), ("BEAM", "LEVELS 2 AND 3"), ("ESCAPE", None))
    for x, (t, tag) in zip(xs, titles):
        body += panel(x, top, pw, ph, t, accent=CYAN, tag=tag)
    tx = [x + 140 for x in xs]

    def ry(i):
        return top + 60 + i * row

    # Flying
    x = xs[0]
    k = 30
    y = ry(0) + (row - 2 * k - 4) / 2
    body += key_cap(x + 22 + k + 4, y, "W", k) + "".join(
        key_cap(x + 22 + i * (k + 4), y + k + 4, ch, k) for i, ch in enumerate("ASD"))
    body += _lines(tx[0], ry(0) + row / 2 - 14, ["*W A S D thrust", "along the screen's axes"])
    body += mouse_icon(x + 45, ry(1) + (row - 58) / 2, 40)
    body += _lines(tx[0], ry(1) + row / 2 - 14, ["*The mouse", "turns the ship"])
    body += (f'<path d="M{x + 30},{ry(2) + row / 2} L{x + 100},{ry(2) + row / 2}" stroke="{AMBER}" '
             f'stroke-width="5" stroke-linecap="round"/>'
             f'<path d="M{x + 88},{ry(2) + row / 2 - 12} L{x + 104},{ry(2) + row / 2} L{x + 88},'
             f'{ry(2) + row / 2 + 12}" fill="none" stroke="{AMBER}" stroke-width="5" '
             f'stroke-linejoin="round" stroke-linecap="round"/>')
    body += _lines(tx[0], ry(2) + row / 2 - 14, ["*No drag in space:", "thrust back to stop"])

    # Beam
    x = xs[1]
    body += mouse_icon(x + 22, ry(0) + (row - 58) / 2, 40, "left")
    body += _arrow_cap(x + 76, ry(0) + (row - 40) / 2, True, 40)
    body += _lines(tx[1], ry(0) + row / 2 - 14, ["*Left button or Up", "pulls a crate to you"])
    body += mouse_icon(x + 22, ry(1) + (row - 58) / 2, 40, "right")
    body += _arrow_cap(x + 76, ry(1) + (row - 40) / 2, False, 40)
    body += _lines(tx[1], ry(1) + row / 2 - 14, ["*Right button or Down", "pushes it away"])
    body += _crate_icon(x + 40, ry(2) + (row - 50) / 2)
    body += _lines(tx[1], ry(2) + row / 2 - 14, ["*Aim with the mouse;", "obstacles block the beam"])

    # Escape
    x = xs[2]
    body += _card_icon(x + 20, ry(0) + (row - 38) / 2)
    body += _lines(tx[2], ry(0) + row / 2 - 14, ["*Take the key card,", "then reach the pod"])
    body += _pod_icon(x + 60, ry(1) + row / 2)
    body += _lines(tx[2], ry(1) + row / 2 - 14, ["*Dock before your", "oxygen runs out"])
    body += _tank_icon(x + 18, ry(2) + (row - 54) / 2)
    body += _zap_icon(x + 56, ry(2) + (row - 56) / 2)
    body += _enemy_icon(x + 112, ry(2) + row / 2)
    body += _lines(tx[2] + 12, ry(2) + row / 2 - 14, ["*Tanks refill oxygen;", "sparks, enemies hurt"])

    # The other two keys, centred under the panels and clear of the Back button.
    y = bottom + 18
    size = 36
    body += key_cap(w / 2 - 250, y, "SPACE", size, wide=100)
    body += text(w / 2 - 138, y + 25, "skips the intro", 20, CYAN_LIGHT, anchor="start")
    body += key_cap(w / 2 + 60, y, "ESC", size, wide=64)
    body += text(w / 2 + 136, y + 25, "pauses the game", 20, CYAN_LIGHT, anchor="start")
    return body


def help_menu(w, h, frames):
    """The how-to-play screen draws no backdrop of its own, so this picture brings one."""
    defs, body = starfield(w, h, seed=77, stars=160)
    body += f'<rect width="{w}" height="{h}" fill="{INK}" opacity="0.35"/>'
    hd, hb = heading_body(700, 80, "HOW TO PLAY", "hp")
    defs += hd
    body += f'<g transform="translate({(w - 700) / 2},18)">{hb}</g>'
    body += help_body(w, 112, 590)
    return doc(w, h, body, defs)


def help_pause(w, h, frames):
    """Drawn over the dimmed level below the pause title, so it keeps the top band clear."""
    return doc(w, h, help_body(w, 192, 592))


# ---------------------------------------------------------------- credits

CREDITS_LIBRARIES = [
    ("SDL2", "zlib License"),
    ("SDL2_mixer", "zlib License"),
    ("GLEW", "Modified BSD and MIT"),
    ("Mesa", "MIT License"),
    ("libpng", "libpng License"),
    ("FreeType", "FreeType License (FTL)"),
    ("fontconfig", "MIT-style License"),
    ("GoogleTest", "BSD 3-Clause License"),
]
CREDITS_FONTS = [
    ("Play", "SIL Open Font License 1.1"),
    ("DejaVu", "Bitstream Vera License"),
]


def credits_roll(w, h, frames):
    outline = f'stroke="{INK}" stroke-width="4" paint-order="stroke"'
    cx = w / 2
    hd, hb = heading_body(w, 110, "FARVANE", "cr", spacing=14)
    body = f'<g transform="translate(0,10)">{hb}</g>'
    body += text(cx, 140, "An escape through zero gravity", 24, CYAN_LIGHT, extra=outline)

    def section(y, label):
        return (text(cx, y, label, 22, AMBER, spacing=6, extra=outline)
                + f'<path d="M{cx - 120},{y + 12} L{cx + 120},{y + 12}" stroke="{CYAN_DIM}" '
                  f'stroke-width="2"/>')

    y = 220
    for label, name in (("DEVELOPED BY", "Dunmarl"), ("PUBLISHED BY", "Ostrel"),
                        ("ENGINE", "Quorvex, the game's own engine")):
        body += section(y, label)
        body += text(cx, y + 48, name, 30 if len(name) < 12 else 26, WHITE, extra=outline)
        y += 110
    y += 10

    def table(y, title, rows):
        out = section(y, title)
        y += 52
        for name, licence in rows:
            out += text(cx - 16, y, name, 24, WHITE, anchor="end", extra=outline)
            out += text(cx + 16, y, licence, 22, CYAN_LIGHT, anchor="start", bold=False,
                        extra=outline)
            y += 38
        return out, y

    part, y = table(y, "LIBRARIES", CREDITS_LIBRARIES)
    body += part
    part, y = table(y + 30, "FONTS", CREDITS_FONTS)
    body += part
    y += 40
    body += text(cx, y, "Every picture and sound was made", 20, CYAN_LIGHT, bold=False, extra=outline)
    body += text(cx, y + 28, "by the game's own tools", 20, CYAN_LIGHT, bold=False, extra=outline)
    body += text(cx, h - 60, "THANK YOU FOR PLAYING", 32, GOLD, spacing=4, extra=outline)
    return doc(w, h, body, hd)


# ---------------------------------------------------------------- loading

def loading(w, h, frames):
    defs, body = starfield(w, h, seed=5150, stars=200)
    defs += (radial("lv", [(0, "#000000", 0), (1, "#000000", 0.55)])
             + linear("lb", [(0, "#d9fdff", 1), (1, CYAN, 1)], 0, 0, 1, 0))
    body += f'<rect width="{w}" height="{h}" fill="url(#lv)"/>'
    hd, hb = heading_body(640, 110, "LOADING", "ld", spacing=16)
    defs += hd
    body += f'<g transform="translate({(w - 640) / 2},{h / 2 - 110})">{hb}</g>'
    bw, bx, by = 520, (w - 520) / 2, h / 2 + 20
    body += (f'<rect x="{bx}" y="{by}" width="{bw}" height="18" rx="3" fill="{NAVY}" '
             f'stroke="{CYAN_DIM}" stroke-width="2"/>'
             f'<rect x="{bx + 4}" y="{by + 4}" width="{bw * 0.62:.0f}" height="10" fill="url(#lb)"/>')
    tip = "Tip: nothing slows you down out here. Thrust the other way to stop."
    body += text(w / 2, h / 2 + 90, tip, 22, CYAN_LIGHT, bold=False)
    body += (f'<path d="{chamfer_path(w - 300, h - 90, 260, 50, 10)}" fill="{NAVY}" '
             f'fill-opacity="0.8" stroke="{CYAN_DIM}" stroke-width="2"/>'
             + text_mid(w - 170, h - 65, "LIFE SUPPORT: ONLINE", 18, GREEN, spacing=2))
    return doc(w, h, body, defs)


RECIPES = {
    "Art Asset/Background.png": background,
    "Art Asset/Menu/HowToPlay/H2P.png": help_menu,
    "Art Asset/Level/Pause/H2P.png": help_pause,
    "Art Asset/Menu/Credits/Credits.png": credits_roll,
    "Art Asset/Level/LoadingScreen.png": loading,
}
