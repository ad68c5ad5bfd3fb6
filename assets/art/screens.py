"""Full-window pictures: the backdrop, help pages, credits roll and loading screen."""

import base64
import math
import subprocess

from artlib import chamfer_path, fit_size, linear, radial, svg, text, text_mid
from style import (AMBER, AMBER_DARK, CYAN, CYAN_DIM, CYAN_LIGHT, GOLD, GREEN, INK, NAVY, STEEL,
                   STEEL_DEEP, WHITE, arrow_key, bullet_dot, card_icon, clock_icon, doc, enemy_icon,
                   heading_body, key_cap, mouse_icon, movable_crate, no_tank_icon, PAD_LAYOUTS,
                   PAD_START, PAD_TRIGGERS, pad_button, pad_stick, pad_trigger, panel, ship_box,
                   ship_icon, star_path, starfield, tank_icon, zap_icon, TOUCH_TEXT)


def background(w, h, frames):
    defs, body = starfield(w, h, seed=2024, stars=240)
    return doc(w, h, body, defs)


# ---------------------------------------------------------------- help pages

def _pod_icon(cx, cy, r=30):
    """The pod in short, with its green square at the centre."""
    m = r * 0.28
    return (f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="#b4c2dc" stroke="{INK}" stroke-width="3"/>'
            f'<circle cx="{cx}" cy="{cy}" r="{r * 0.53:.1f}" fill="{STEEL_DEEP}" stroke="{INK}" '
            f'stroke-width="2"/><rect x="{cx - m:.1f}" y="{cy - m:.1f}" width="{2 * m:.1f}" '
            f'height="{2 * m:.1f}" fill="{GREEN}"/>')


def _star_icon(cx, cy, r):
    return (f'<path d="{star_path(cx, cy, r, r * 0.45)}" fill="{GOLD}" stroke="{AMBER_DARK}" '
            f'stroke-width="2.5" stroke-linejoin="round"/>')


def _lines(x, y, lines, size, width, gap, shrink=True):
    """Lines of a help entry from y down; a leading * makes a white bold heading line.
    Each line shrinks if needed to fit the width; without `shrink` (text sized to be read on
    a phone) a line that does not fit stops the build."""
    out = ""
    for i, line in enumerate(lines):
        bold = line.startswith("*")
        s = line.lstrip("*")
        fs = fit_size(s, width, size, bold=bold)
        if fs < size and not shrink:
            raise SystemExit(f"help text '{s}' is wider than {width:.0f} at {size}")
        out += text(x, y + i * gap, s, fs, WHITE if bold else CYAN_LIGHT, anchor="start",
                    bold=bold)
    return out


def _finger(cx, cy, r=16):
    """A fingertip on the glass."""
    return (f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{NAVY}" fill-opacity="0.6" '
            f'stroke="{CYAN}" stroke-width="3"/>'
            f'<circle cx="{cx}" cy="{cy}" r="{r * 0.38:.1f}" fill="{CYAN_LIGHT}"/>')


def _help_rows(top, bottom):
    """The help pages' measures: whether the page is tall, the stars' panel's height, the upper
    panels' height and a row's."""
    tall = bottom - top > 450
    stars_h = 172 if tall else 150
    upper = bottom - stars_h - 14 - top
    return tall, stars_h, upper, (upper - 54) / 3


def help_key_places(w, top, bottom):
    """Where the keyboard's help page leaves room for the bound keys' caps, which the game
    draws there: centres in whole pixels, 30-pixel caps for the four thrust keys (up, left,
    down, right), 38-pixel ones for the beam's two. game/level/Pause.cpp and
    game/screens/HowToPlay.cpp hold the same places."""
    _, _, _, row = _help_rows(top, bottom)
    pw = (w - 2 * 30 - 2 * 14) / 3
    mid = [round(top + 54 + i * row + row / 2) for i in range(2)]
    cx, beam = round(30 + 71), round(30 + pw + 14 + 91)
    return {"up": (cx, mid[0] - 17), "left": (cx - 34, mid[0] + 17), "down": (cx, mid[0] + 17),
            "right": (cx + 34, mid[0] + 17), "pull": (beam, mid[0]), "push": (beam, mid[1])}


def help_body(w, top, bottom, touch=False):
    """Flying, the beam and escaping in three panels; below them what earns each star;
    then the two other controls. `touch`: the controls of a touch screen in place of the keys
    and the mouse, or a pad's layout (style.PAD_LAYOUTS) for its sticks and buttons."""
    pad = touch if touch in PAD_TRIGGERS else None
    if pad:
        touch = False
    tall, stars_h, upper, row = _help_rows(top, bottom)
    size, gap = (19, 23) if tall else (17, 20)
    # On a touch screen the words are fewer and sized to be read on a phone.
    if touch:
        size, gap = TOUCH_TEXT, 25
    margin, between = 30, 14
    pw = (w - 2 * margin - 2 * between) / 3
    xs = [margin + i * (pw + between) for i in range(3)]
    body = ""
    for x, (t, tag) in zip(xs, (("FLY", None), ("BEAM", "LEVELS 2 AND 3"), ("ESCAPE", None))):
        body += panel(x, top, pw, upper, t, tag=tag, tag_size=TOUCH_TEXT if touch else 16)
    text_x = 132 if touch else 130
    text_w = pw - text_x - (6 if touch else 12)

    def entry(col, i, lines):
        """A row's text, centred on the row whatever its number of lines."""
        y = top + 54 + i * row + row / 2 - (len(lines) - 1) * gap / 2 + size * 0.35
        return _lines(xs[col] + text_x, y, lines, size, text_w, gap, shrink=not touch)

    def mid(i):
        return top + 54 + i * row + row / 2

    # Flying
    x = xs[0]
    if touch:
        body += (f'<circle cx="{x + 66}" cy="{mid(0)}" r="34" fill="none" stroke="{CYAN}" '
                 f'stroke-width="3"/>' + _finger(x + 80, mid(0) - 14))
        body += entry(0, 0, ["*Left thumb: the stick", "thrusts along the axes"])
    elif pad:
        body += pad_stick(x + 66, mid(0), 32, "L")
        body += entry(0, 0, ["*The left stick thrusts", "along the screen's axes"])
    else:
        # The game draws the bound keys' caps in these places (help_key_places).
        body += entry(0, 0, ["*Four keys thrust", "along the screen's axes"])
    # The ship's box turns with it: square facing sideways, wide and flat facing up.
    body += ship_icon(x + 38, mid(1), 0.72) + ship_box(x + 38, mid(1), 0.72)
    body += ship_icon(x + 97, mid(1), 0.72, up=True) + ship_box(x + 97, mid(1), 0.72, up=True)
    body += entry(0, 1, ["*Right finger turns", "the ship and its box"] if touch else
                  ["*The right stick turns the ship,", "and with it the box that",
                   "bumps, docks and is hit"] if pad else
                  ["*The mouse turns the ship,", "and with it the box that", "bumps, docks and is hit"])
    body += (f'<path d="M{x + 30},{mid(2)} L{x + 100},{mid(2)}" stroke="{AMBER}" '
             f'stroke-width="5" stroke-linecap="round"/>'
             f'<path d="M{x + 88},{mid(2) - 12} L{x + 104},{mid(2)} L{x + 88},{mid(2) + 12}" '
             f'fill="none" stroke="{AMBER}" stroke-width="5" stroke-linejoin="round" '
             f'stroke-linecap="round"/>')
    body += entry(0, 2, ["*No drag in space:", "thrust back to stop"])

    # The beam: what it moves is the crate drawn here, as it floats in the levels.
    x = xs[1]
    if touch:
        body += _finger(x + 60, mid(0), 26) + _finger(x + 60, mid(1), 26)
        body += entry(1, 0, ["*Hold PULL", "to pull a crate to you"])
        body += entry(1, 1, ["*Hold PUSH", "to push it away"])
    elif pad:
        # The pad's arrows are the arrow keys, which pull and push only while bound to them.
        pull, push = PAD_TRIGGERS[pad]
        body += pad_trigger(x + 50, mid(0) - 18, pull)
        body += entry(1, 0, [f"*{pull} pulls", "a crate to you"])
        body += pad_trigger(x + 50, mid(1) - 18, push)
        body += entry(1, 1, [f"*{push} pushes", "it away"])
    else:
        body += mouse_icon(x + 22, mid(0) - 27, 38, "left")
        body += entry(1, 0, ["*Left button or its key", "pulls a crate to you"])
        body += mouse_icon(x + 22, mid(1) - 27, 38, "right")
        body += entry(1, 1, ["*Right button or its key", "pushes it away"])
    defs, crate = movable_crate(1, x + 40, mid(2) - 28, 56, "h")
    body += crate
    body += entry(1, 2, ["*Moves marked crates", "up to 5 ship lengths"] if touch else
                  ["*Moves crates with this mark", "up to five ship lengths;", "anything fixed stops it"])

    # Escaping, and what helps and hurts on the way.
    x = xs[2]
    body += card_icon(x + 14, mid(0) - 30, 46, 32) + _pod_icon(x + 86, mid(0) + 8, 24)
    body += entry(2, 0, ["*Take the card, then", "cover the pod's square"] if touch else
                  ["*Take the key card, then", "cover the pod's green square;",
                   "no card: the card slot flashes"])
    body += tank_icon(x + 48, mid(1) - 27, 54)
    body += entry(2, 1, ["*A tank: up to 10 s air", "but no \"no items\" star"] if touch else
                  ["*A tank refills up to 10 s", "of oxygen, but then no", "\"no items used\" star"])
    body += zap_icon(x + 10, mid(2) - 24, 48)
    body += enemy_icon(x + 68, mid(2) - 4, 15)
    bd, shot = bullet_dot(x + 104, mid(2) + 12, 9, "h")
    defs += bd
    body += shot
    body += entry(2, 2, ["*Strips, enemies, shots:", "each hit costs 2 s"] if touch else
                  ["*Strips, enemies, shots", "hurt: each hit costs", "2 s of oxygen"])

    # What earns each star.
    y0 = bottom - stars_h
    sw = w - 2 * margin
    body += panel(margin, y0, sw, stars_h, "STARS", accent=GOLD)
    cw = sw / 3
    cy = y0 + 54 + (stars_h - 54) / 2
    star_rows = (
        (_pod_icon(0, 24, 18), ["*ESCAPE", "Reach the pod", "with the key card"] if touch else
         ["*ESCAPE", "One star for reaching", "the pod with the key card"]),
        (clock_icon(0, 24, 16), ["*TIME BONUS", "Dock before the bar", "blinks, no late hit"] if touch else
         ["*TIME BONUS", "Dock while the oxygen bar", "is not blinking: more than 1/5",
          "left, and no hit just before"]),
        (no_tank_icon(0, 24, 34), ["*NO ITEMS USED", "Take no oxygen tank"] if touch else
         ["*NO ITEMS USED", "Take no oxygen tank", "on the way"]),
    )
    for i, (icon, lines) in enumerate(star_rows):
        cx = margin + i * cw + 46
        body += _star_icon(cx, cy - 20, 20)
        body += f'<g transform="translate({cx},{cy - 4})">{icon}</g>'
        ty = cy - (len(lines) - 1) * gap / 2 + size * 0.35
        body += _lines(cx + 44, ty, lines, size, cw - 100, gap, shrink=not touch)

    # The other two controls, centred under the panels and clear of the Back button.
    y = bottom + 10
    ks = 36
    if touch:
        body += _finger(w / 2 - 232, y + 18, 17)
        body += text(w / 2 - 206, y + 25, "a tap skips the intro", TOUCH_TEXT, CYAN_LIGHT, anchor="start")
        body += (f'<circle cx="{w / 2 + 78}" cy="{y + 18}" r="17" fill="none" stroke="{CYAN}" '
                 f'stroke-width="3"/><rect x="{w / 2 + 71}" y="{y + 10}" width="4" height="16" '
                 f'fill="{CYAN_LIGHT}"/><rect x="{w / 2 + 81}" y="{y + 10}" width="4" '
                 f'height="16" fill="{CYAN_LIGHT}"/>')
        body += text(w / 2 + 104, y + 25, "pauses the game", TOUCH_TEXT, CYAN_LIGHT, anchor="start")
    elif pad:
        body += pad_button(w / 2 - 232, y + 18, 18, pad)
        body += text(w / 2 - 206, y + 25, "skips the intro", 20, CYAN_LIGHT, anchor="start")
        start = PAD_START[pad]
        body += key_cap(w / 2 + 40, y, start, ks, wide=max(44, 16 * len(start)))
        body += text(w / 2 + 52 + max(44, 16 * len(start)), y + 25, "pauses the game", 20,
                     CYAN_LIGHT, anchor="start")
    else:
        body += key_cap(w / 2 - 250, y, "SPACE", ks, wide=100)
        body += text(w / 2 - 138, y + 25, "skips the intro", 20, CYAN_LIGHT, anchor="start")
        body += key_cap(w / 2 + 60, y, "ESC", ks, wide=64)
        body += text(w / 2 + 136, y + 25, "pauses the game", 20, CYAN_LIGHT, anchor="start")
    return defs, body


# The hands a help page is drawn for, in the order of a part's frames: the keys and the mouse,
# touch, then the pads by layout (game/core/Prompts.h, PromptHandFrame).
HANDS = (False, True) + PAD_LAYOUTS
HELP_W, HELP_H = 1280, 720


def help_parts(top, bottom):
    """The places of a help page that differ by the hand in use: name -> (x, y, width, height,
    frames) in whole pixels, top left. The shared picture leaves them clear and the game draws
    the hand's frame of each part there. A part of five frames holds one per hand (HANDS); one
    of two frames, the keys' and the touch screen's, shows its first to every pad.
    game/screens/HowToPlay.cpp (104 to 598) and game/level/Pause.cpp (182 to 600) hold the
    same places."""
    _, stars_h, upper, _ = _help_rows(top, bottom)
    margin, between = 30, 14
    pw = (HELP_W - 2 * margin - 2 * between) / 3
    escape = math.floor(margin + 2 * (pw + between))
    return {
        # The flying and beam panels, whole.
        "Controls": (margin, top, math.ceil(2 * pw + between), math.ceil(upper), len(HANDS)),
        # The other two controls under the panels, clear of the Back button.
        "Line": (HELP_W // 2 - 260, bottom + 4, 600, 46, len(HANDS)),
        # The words of escaping and of the stars are fewer on a touch screen.
        "Escape": (escape, top, HELP_W - margin - escape, math.ceil(upper), 2),
        "Stars": (margin, bottom - stars_h, HELP_W - 2 * margin, stars_h, 2),
    }


def _help_menu_page(hand):
    """Drawn over the menus' backdrop, so all but its title and panels stays clear."""
    w = HELP_W
    hd, hb = heading_body(700, 80, "HOW TO PLAY", "hp")
    pd, pb = help_body(w, 104, 598, hand)
    return hd + pd, f'<g transform="translate({(w - 700) / 2},14)">{hb}</g>' + pb


def _help_pause_page(hand):
    """Drawn over the dimmed level below the pause title, so it keeps the top band clear."""
    return help_body(HELP_W, 182, 600, hand)


def _rendered(page, hand):
    """The hand's whole page as a picture of it renders, to draw at its own size. The parts
    and the shared picture show it through clipping rectangles, and so hold the very pixels of
    the whole picture: clipping the page's shapes themselves, or rendering it offset, rounds
    some of them otherwise."""
    defs, body = page(hand)
    png = subprocess.run(["rsvg-convert", "-f", "png"],
                         input=svg(HELP_W, HELP_H, body, defs).encode("utf-8"),
                         capture_output=True, check=True).stdout
    return (f'<image width="{HELP_W}" height="{HELP_H}" '
            f'xlink:href="data:image/png;base64,{base64.b64encode(png).decode("ascii")}"/>')


def _help_shared(page, top, bottom):
    """What every hand shows: the keys' page with its parts' places left clear."""
    def make(w, h, frames):
        holes = "".join(f"M{x},{y}h{pw}v{ph}h{-pw}Z"
                        for x, y, pw, ph, _ in help_parts(top, bottom).values())
        defs = (f'<clipPath id="shared"><path clip-rule="evenodd" '
                f'd="M0,0H{w}V{h}H0Z{holes}"/></clipPath>')
        return doc(w, h, f'<g clip-path="url(#shared)">{_rendered(page, False)}</g>', defs)
    return make


def _help_part(page, top, bottom, name):
    """A part's frames, each the hand's page seen through the part's place."""
    def make(w, h, frames):
        x, y, pw, ph, count = help_parts(top, bottom)[name]
        if (w, h, frames) != (count * pw, ph, count):
            raise SystemExit(f"help part {name} is {count * pw} x {ph}, {count} frames")
        defs, body = "", ""
        for i, hand in enumerate(HANDS[:count]):
            defs += (f'<clipPath id="f{i}"><rect x="{i * pw}" width="{pw}" height="{ph}"/>'
                     f'</clipPath>')
            body += (f'<g clip-path="url(#f{i})"><g transform="translate({i * pw - x},{-y})">'
                     f'{_rendered(page, hand)}</g></g>')
        return doc(w, h, body, defs)
    return make


def _help_recipes(folder, page, top, bottom):
    recipes = {f"{folder}/H2P.png": _help_shared(page, top, bottom)}
    for name in help_parts(top, bottom):
        recipes[f"{folder}/H2P_{name}.png"] = _help_part(page, top, bottom, name)
    return recipes


# ---------------------------------------------------------------- credits

CREDITS_LIBRARIES = [
    ("SDL2", "zlib License"),
    ("SDL2_mixer", "zlib License"),
    ("GLEW", "Modified BSD and MIT"),
    ("Mesa", "MIT License"),
    ("libpng", "libpng License"),
    ("FreeType", "FreeType License (FTL)"),
    ("fontconfig", "MIT-style License"),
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
    **_help_recipes("Art Asset/Menu/HowToPlay", _help_menu_page, 104, 598),
    **_help_recipes("Art Asset/Level/Pause", _help_pause_page, 182, 600),
    "Art Asset/Menu/Credits/Credits.png": credits_roll,
    "Art Asset/Level/LoadingScreen.png": loading,
}
