"""Menu pictures: buttons, headings, check boxes, the title, logos and level buttons."""

from artlib import (chamfer_path, fit_size, frame, glow, linear, radial, text, text_mid,
                    text_width)
from style import (AMBER, AMBER_DARK, CYAN, CYAN_DIM, CYAN_LIGHT, GOLD, INK, NAVY, PAD_LAYOUTS,
                   PANEL_HI, STEEL, STEEL_DARK, TOUCH_TEXT, WHITE, button, check_box, doc, heading,
                   key_cap, pad_button, question, star_path)

M = "Art Asset/Menu/"
P = "Art Asset/Level/Pause/"


def sparkle(core, halo):
    """A 20 x 20 four-point glint for particle bursts."""
    def make(w, h, frames):
        c = w / 2
        defs = radial("sg", [(0, halo, 0.75), (0.5, halo, 0.25), (1, halo, 0)])
        body = (f'<circle cx="{c}" cy="{c}" r="{c}" fill="url(#sg)"/>'
                f'<path d="{star_path(c, c, c * 0.95, c * 0.2, 4, -90)}" fill="{core}"/>'
                f'<circle cx="{c}" cy="{c}" r="{c * 0.22}" fill="#ffffff"/>')
        return doc(w, h, body, defs)
    return make


def volume_meter(w, h, frames):
    """A volume setting, off to full: frame n lights n of the five bars, rising left to right."""
    fw = w // frames
    bars = frames - 1
    gap = 8
    bw = (fw - 8 - gap * (bars - 1)) / bars
    body = ""
    for n in range(frames):
        inner = ""
        for b in range(bars):
            bh = h * (0.3 + 0.6 * (b + 1) / bars)
            x = 4 + b * (bw + gap)
            y = h - 4 - bh
            lit = b < n
            fill = AMBER if lit else NAVY
            stroke = GOLD if lit else CYAN_DIM
            inner += (f'<path d="{chamfer_path(x, y, bw, bh, 4)}" fill="{fill}" '
                      f'fill-opacity="0.92" stroke="{stroke}" stroke-width="3" '
                      f'stroke-linejoin="round"/>')
        body += frame(n, fw, inner)
    return doc(w, h, body)


def level_stars(w, h, frames):
    """Frame n: n of the three stars earned, the others as outlines."""
    fw = w // frames
    body = ""
    for n in range(frames):
        inner = ""
        for i in range(3):
            cx, cy, r = fw * (i + 0.5) / 3, h / 2, h * 0.42
            path = star_path(cx, cy, r, r * 0.45)
            if i < n:
                inner += (f'<path d="{path}" fill="{GOLD}" stroke="{AMBER_DARK}" stroke-width="2" '
                          f'stroke-linejoin="round"/>')
            else:
                inner += (f'<path d="{path}" fill="{NAVY}" fill-opacity="0.6" stroke="{STEEL_DARK}" '
                          f'stroke-width="2" stroke-linejoin="round"/>')
        body += frame(n, fw, inner)
    return doc(w, h, body)


def title(w, h, frames):
    """The game's name: wide-spaced capitals in cool white with a teal edge and halo."""
    label = "FARVANE"
    size = h * 0.9
    spacing = 30
    size = fit_size(label, w - 260, size, spacing=spacing)
    defs = (linear("tg", [(0, "#ffffff", 1), (0.55, CYAN_LIGHT, 1), (1, CYAN, 1)])
            + f'<filter id="th" x="-0.2" y="-0.5" width="1.4" height="2">'
              f'<feGaussianBlur in="SourceAlpha" stdDeviation="6" result="b"/>'
              f'<feFlood flood-color="{CYAN}" flood-opacity="0.55"/>'
              f'<feComposite in2="b" operator="in" result="g"/>'
              f'<feMerge><feMergeNode in="g"/><feMergeNode in="SourceGraphic"/></feMerge></filter>')
    cy = h / 2 + 2
    body = text_mid(w / 2, cy, label, size, "url(#tg)", spacing=spacing,
                    extra=f'stroke="{NAVY}" stroke-width="2" paint-order="stroke" filter="url(#th)"')
    # Thin flight lines either side of the name, ending in an amber node.
    tw = text_width(label, size, spacing=spacing)
    for sign in (-1, 1):
        x0 = w / 2 + sign * (tw / 2 + 26)
        x1 = w / 2 + sign * (w / 2 - 10)
        body += (f'<path d="M{x0:.1f},{cy:.1f} L{x1:.1f},{cy:.1f}" stroke="{CYAN}" '
                 f'stroke-width="3" opacity="0.85"/>'
                 f'<path d="M{x0:.1f},{cy + 9:.1f} L{x0 + sign * 70:.1f},{cy + 9:.1f}" '
                 f'stroke="{CYAN_DIM}" stroke-width="2"/>'
                 f'<circle cx="{x0:.1f}" cy="{cy:.1f}" r="5" fill="{AMBER}"/>')
    return doc(w, h, body, defs)


def level_button(number, subtitle, touch=False):
    """Left half locked (greyed, padlock), right half unlocked (lit panel). `touch`: the small
    words sized to be read on a phone."""
    small, spacing = (TOUCH_TEXT, 1) if touch else (22, 4)
    def face(fw, h, locked, uid):
        path = chamfer_path(3, 3, fw - 6, h - 6, 20)
        if locked:
            defs = linear(f"lb{uid}", [(0, "#2a3350", 0.95), (1, "#161b2e", 0.95)])
            body = (f'<path d="{path}" fill="url(#lb{uid})" stroke="{STEEL_DARK}" '
                    f'stroke-width="4" stroke-linejoin="round"/>')
            # padlock
            lx, ly = 52, h / 2
            body += (f'<path d="M{lx - 13},{ly - 6} L{lx - 13},{ly - 18} A13,13 0 0 1 {lx + 13},'
                     f'{ly - 18} L{lx + 13},{ly - 6}" fill="none" stroke="{STEEL}" stroke-width="6"/>'
                     f'<rect x="{lx - 22}" y="{ly - 8}" width="44" height="36" rx="5" fill="{STEEL}"/>'
                     f'<circle cx="{lx}" cy="{ly + 6}" r="5" fill="#161b2e"/>'
                     f'<rect x="{lx - 2.5}" y="{ly + 6}" width="5" height="12" fill="#161b2e"/>')
            body += text(100, h / 2 + 6, f"LEVEL {number}", 46, STEEL, anchor="start", spacing=3)
            body += text(102, h / 2 + 40, "LOCKED", small, STEEL, anchor="start", spacing=5)
        else:
            defs = (linear(f"lb{uid}", [(0, PANEL_HI, 0.95), (1, NAVY, 0.95)])
                    + glow(f"lg{uid}", 3))
            body = (f'<path d="{path}" fill="url(#lb{uid})" stroke="{CYAN}" stroke-width="4" '
                    f'stroke-linejoin="round"/>')
            # number badge
            bx, by = 52, h / 2
            body += (f'<path d="M{bx},{by - 34} L{bx + 30},{by - 17} L{bx + 30},{by + 17} L{bx},'
                     f'{by + 34} L{bx - 30},{by + 17} L{bx - 30},{by - 17} Z" fill="{AMBER}" '
                     f'stroke="{GOLD}" stroke-width="3"/>'
                     + text_mid(bx, by, str(number), 40, INK))
            body += text(100, h / 2 + 6, f"LEVEL {number}", 46, WHITE, anchor="start", spacing=3,
                         extra=f'filter="url(#lg{uid})"')
            # Kept clear of the frame on the right, as far from it as the badge is on the left.
            size = fit_size(subtitle, fw - 102 - 22, small, spacing=spacing)
            if touch and size < small:
                raise SystemExit(f"'{subtitle}' is wider than its button at {small}")
            body += text(102, h / 2 + 40, subtitle, size, CYAN, anchor="start", spacing=spacing)
            body += (f'<path d="M{fw - 60},{18} L{fw - 24},{18} L{fw - 24},{36}" '
                     f'fill="none" stroke="{AMBER}" stroke-width="3"/>')
        return defs, body

    def make(w, h, frames):
        fw = w // frames
        d0, b0 = face(fw, h, True, 0)
        d1, b1 = face(fw, h, False, 1)
        return doc(w, h, frame(0, fw, b0) + frame(1, fw, b1), d0 + d1)
    return make


def press_space(w, h, frames):
    path = chamfer_path(1, 1, w - 2, h - 2, 10)
    label_a, label_b = "PRESS", "TO SKIP INTRO"
    size = 22
    body = f'<path d="{path}" fill="{INK}" fill-opacity="0.72" stroke="{CYAN_DIM}" stroke-width="2"/>'
    cap_w = 110
    total = (text_width(label_a, size, spacing=2) + 14 + cap_w + 14
             + text_width(label_b, size, spacing=2))
    x = (w - total) / 2
    body += text(x, h / 2 + size * 0.35, label_a, size, CYAN_LIGHT, anchor="start", spacing=2)
    x += text_width(label_a, size, spacing=2) + 14
    body += key_cap(x, 5, "SPACE", size=h - 10, lit=True, wide=cap_w)
    x += cap_w + 14
    body += text(x, h / 2 + size * 0.35, label_b, size, CYAN_LIGHT, anchor="start", spacing=2)
    return doc(w, h, body)


def pad_to_skip(w, h, frames):
    """The same prompt for a pad: one frame per layout (style.PAD_LAYOUTS), its skip button."""
    fw = w // frames
    label_a, label_b = "PRESS", "TO SKIP INTRO"
    size = 22
    r = (h - 8) / 2
    body = ""
    for i, layout in enumerate(PAD_LAYOUTS):
        path = chamfer_path(1, 1, fw - 2, h - 2, 10)
        part = f'<path d="{path}" fill="{INK}" fill-opacity="0.72" stroke="{CYAN_DIM}" stroke-width="2"/>'
        total = (text_width(label_a, size, spacing=2) + 14 + 2 * r + 14
                 + text_width(label_b, size, spacing=2))
        x = (fw - total) / 2
        part += text(x, h / 2 + size * 0.35, label_a, size, CYAN_LIGHT, anchor="start", spacing=2)
        x += text_width(label_a, size, spacing=2) + 14
        part += pad_button(x + r, h / 2, r, layout)
        x += 2 * r + 14
        part += text(x, h / 2 + size * 0.35, label_b, size, CYAN_LIGHT, anchor="start", spacing=2)
        body += frame(i, fw, part)
    return doc(w, h, body)


def tap_to_skip(w, h, frames):
    """The same prompt for a touch screen: a fingertip's ring in place of the key."""
    path = chamfer_path(1, 1, w - 2, h - 2, 10)
    label = "TAP ANYWHERE TO SKIP INTRO"
    size = TOUCH_TEXT + 1
    body = f'<path d="{path}" fill="{INK}" fill-opacity="0.72" stroke="{CYAN_DIM}" stroke-width="2"/>'
    ring = h - 14
    total = ring + 14 + text_width(label, size, spacing=2)
    x = (w - total) / 2
    body += (f'<circle cx="{x + ring / 2}" cy="{h / 2}" r="{ring / 2}" fill="none" '
             f'stroke="{AMBER}" stroke-width="3"/>'
             f'<circle cx="{x + ring / 2}" cy="{h / 2}" r="{ring / 5}" fill="{AMBER}"/>')
    body += text(x + ring + 14, h / 2 + size * 0.35, label, size, CYAN_LIGHT, anchor="start",
                 spacing=2)
    return doc(w, h, body)


def dunmarl(w, h, frames):
    """Studio wordmark: a faceted 'D' emblem and the name in wide capitals."""
    cx, cy = 100, h / 2
    defs = (linear("dg", [(0, GOLD, 1), (1, AMBER_DARK, 1)])
            + linear("dw", [(0, "#ffffff", 1), (1, "#c8d4e8", 1)]))
    body = (f'<path d="M{cx - 52},{cy - 60} L{cx + 10},{cy - 60} L{cx + 58},{cy - 12} '
            f'L{cx + 58},{cy + 12} L{cx + 10},{cy + 60} L{cx - 52},{cy + 60} Z '
            f'M{cx - 26},{cy - 34} L{cx},{cy - 34} L{cx + 30},{cy - 4} L{cx + 30},'
            f'{cy + 4} L{cx},{cy + 34} L{cx - 26},{cy + 34} Z" fill="url(#dg)" fill-rule="evenodd"/>'
            f'<path d="M{cx - 14},{cy - 14} L{cx + 2},{cy - 14} L{cx + 14},{cy} L{cx + 2},{cy + 14} '
            f'L{cx - 14},{cy + 14} Z" fill="{AMBER}"/>')
    body += text(178, cy + 22, "DUNMARL", 64, "url(#dw)", anchor="start", spacing=10)
    body += (f'<path d="M182,{cy + 44} L{w - 20},{cy + 44}" stroke="{AMBER}" stroke-width="3"/>'
             + text(w - 20, cy + 74, "GAME STUDIO", 20, "#a7b3c9", anchor="end", spacing=8))
    return doc(w, h, body, defs)


def ostrel(w, h, frames):
    """Studio wordmark: a stylised falcon in flight above the name."""
    cx = w / 2
    defs = linear("og", [(0, "#8ff6ff", 1), (1, "#1e9fb0", 1)])
    wing = (f"M{cx},{92} L{cx - 110},{40} L{cx - 62},{44} L{cx - 140},{14} L{cx - 30},{46} "
            f"L{cx},{62} L{cx + 30},{46} L{cx + 140},{14} L{cx + 62},{44} L{cx + 110},{40} Z")
    body = (f'<path d="{wing}" fill="url(#og)"/>'
            f'<path d="M{cx - 10},{70} L{cx},{112} L{cx + 10},{70} Z" fill="url(#og)"/>')
    body += text_mid(cx, 160, "OSTREL", 80, "#ffffff", spacing=16)
    body += (f'<path d="M{cx - 250},{212} L{cx - 125},{212} M{cx + 125},{212} L{cx + 250},{212}" '
             f'stroke="{CYAN}" stroke-width="3"/>'
             + text_mid(cx, 212, "INTERACTIVE", 20, "#a7c6cf", spacing=6))
    return doc(w, h, body, defs)


RECIPES = {
    M + "Farvane.png": title,
    M + "Buttons/Start.png": button("START"),
    M + "Buttons/HowToPlay.png": button("HOW TO PLAY"),
    M + "Buttons/Options.png": button("OPTIONS"),
    M + "Buttons/Credits.png": button("CREDITS"),
    M + "Buttons/Quit.png": button("QUIT"),
    M + "Buttons/ConfirmQuit.png": question("Really quit?"),
    M + "Buttons/Yes.png": button("YES", 34),
    M + "Buttons/No.png": button("NO", 34),
    M + "Buttons/optionsHeader.png": heading("OPTIONS"),
    M + "Buttons/FullScreen.png": button("FULL SCREEN"),
    M + "Buttons/Mute.png": button("MUTE"),
    M + "Buttons/Music.png": button("MUSIC"),
    M + "Buttons/Effects.png": button("EFFECTS"),
    M + "Buttons/RememberProgress.png": button("REMEMBER PROGRESS"),
    M + "Buttons/Volume.png": volume_meter,
    M + "Buttons/CheckBoxOff.png": check_box(False),
    M + "Buttons/CheckBoxOn.png": check_box(True),
    M + "Buttons/Back.png": button("BACK"),
    M + "Buttons/Editor.png": button("EDITOR"),
    M + "Buttons/TodaysFlight.png": button("TODAY'S FLIGHT"),
    M + "Buttons/Level1.png": level_button(1, "FIRST FLIGHT"),
    M + "Buttons/Level2.png": level_button(2, "TRACTOR BEAM"),
    M + "Buttons/Level3.png": level_button(3, "HOSTILE SECTOR"),
    M + "Buttons/Level1_Touch.png": level_button(1, "FIRST FLIGHT", touch=True),
    M + "Buttons/Level2_Touch.png": level_button(2, "TRACTOR BEAM", touch=True),
    M + "Buttons/Level3_Touch.png": level_button(3, "HOSTILE SECTOR", touch=True),
    M + "Buttons/LevelStars.png": level_stars,
    M + "Buttons/SelectLevel.png": heading("SELECT LEVEL"),
    M + "Buttons/PressSpaceToSkip.png": press_space,
    M + "Buttons/TapToSkip.png": tap_to_skip,
    M + "Buttons/PadToSkip.png": pad_to_skip,
    M + "Star.png": sparkle("#e9fdff", CYAN),
    "Art Asset/Logo/DunmarlLogo.png": dunmarl,
    "Art Asset/Logo/OstrelLogo.png": ostrel,
    P + "Paused.png": heading("PAUSED"),
    P + "ResumeGame.png": button("RESUME GAME"),
    P + "HowToPlay.png": button("HOW TO PLAY"),
    P + "Options.png": button("OPTIONS"),
    P + "QuitGame.png": button("QUIT GAME"),
    P + "Restart.png": button("RESTART"),
    P + "Back.png": button("BACK"),
    P + "FullScreen.png": button("FULL SCREEN"),
    P + "Mute.png": button("MUTE"),
    P + "CheckBoxOff.png": check_box(False),
    P + "CheckBoxOn.png": check_box(True),
    P + "ConfirmQuit.png": question("Quit to the main menu?"),
    P + "Yes.png": button("YES", 34),
    P + "No.png": button("NO", 34),
}
