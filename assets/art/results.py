"""The result screen: win panel, rating stars, bonus lines, loss static and its buttons."""

import random

from artlib import chamfer_path, fit_size, glow, linear, radial, text, text_mid
from style import (AMBER, AMBER_DARK, CYAN, CYAN_DIM, CYAN_LIGHT, GOLD, GREEN, GREEN_DARK, INK,
                   RED, RED_DARK, WHITE, button, clock_icon, doc, heading_body,
                   no_tank_icon, star_path)

R = "Art Asset/Level/WinLose/"


def win_background(w, h, frames):
    """Dims the frozen level and frames the rating panel (buttons sit along its foot)."""
    defs = (linear("wb", [(0, "#0d1a3e", 0.93), (1, "#050a1a", 0.95)])
            + radial("wv", [(0, "#000000", 0.35), (1, "#000000", 0.7)]))
    x, y, pw, ph = 40, 40, w - 80, h - 80
    body = (f'<rect width="{w}" height="{h}" fill="url(#wv)"/>'
            f'<path d="{chamfer_path(x, y, pw, ph, 36)}" fill="url(#wb)" stroke="{CYAN}" '
            f'stroke-width="3"/>'
            f'<path d="{chamfer_path(x + 10, y + 10, pw - 20, ph - 20, 30)}" fill="none" '
            f'stroke="{CYAN_DIM}" stroke-width="1.5"/>')
    # Bonus rows: faint plates under the two bonus lines and their tick boxes.
    for cy in (h / 2 + 10, h / 2 + 110):
        body += (f'<rect x="290" y="{cy - 34}" width="700" height="68" rx="6" fill="#16275a" '
                 f'fill-opacity="0.55"/>')
    body += (f'<path d="M{x + 60},{h - 140} L{x + pw - 60},{h - 140}" stroke="{CYAN_DIM}" '
             f'stroke-width="2"/>')
    return doc(w, h, body, defs)


def escape_success(w, h, frames):
    defs, body = heading_body(w, h, "ESCAPE SUCCESSFUL", "es", colour_top="#ffffff",
                              colour_bottom=GOLD, spacing=6)
    return doc(w, h, body, defs)


def bonus_line(label, icon):
    """Left-aligned, so the two bonus lines start on the same column."""
    def make(w, h, frames):
        cy = h / 2
        ico = clock_icon(26, cy) if icon == "clock" else no_tank_icon(26, cy)
        size = fit_size(label, w - 70, h * 0.6, spacing=3)
        body = ico + text(60, cy + size * 0.35, label, size, WHITE, anchor="start", spacing=3)
        return doc(w, h, body)
    return make


def rating_star(w, h, frames):
    c = w / 2
    defs = (linear("st", [(0, "#fff6c8", 1), (0.5, GOLD, 1), (1, AMBER_DARK, 1)])
            + radial("sh", [(0, AMBER, 0.5), (0.6, AMBER, 0.15), (1, AMBER, 0)]))
    body = (f'<circle cx="{c}" cy="{c}" r="{c}" fill="url(#sh)"/>'
            f'<path d="{star_path(c, c + 4, c * 0.86, c * 0.38)}" fill="url(#st)" stroke="#5a3000" '
            f'stroke-width="4" stroke-linejoin="round"/>'
            f'<path d="{star_path(c, c + 4, c * 0.5, c * 0.22)}" fill="#ffffff" opacity="0.35"/>')
    return doc(w, h, body, defs)


def mark(good):
    def make(w, h, frames):
        c = w / 2
        fill, dark = (GREEN, GREEN_DARK) if good else (RED, RED_DARK)
        defs = radial("mk", [(0, fill, 1), (1, dark, 1)], 0.4, 0.35, 0.7)
        body = (f'<circle cx="{c}" cy="{c}" r="{c - 4}" fill="url(#mk)" stroke="{INK}" '
                f'stroke-width="3"/>')
        if good:
            body += (f'<path d="M{w * 0.27:.1f},{h * 0.52:.1f} L{w * 0.44:.1f},{h * 0.69:.1f} '
                     f'L{w * 0.74:.1f},{h * 0.33:.1f}" fill="none" stroke="#ffffff" '
                     f'stroke-width="8" stroke-linecap="round" stroke-linejoin="round"/>')
        else:
            body += (f'<path d="M{w * 0.32:.1f},{h * 0.32:.1f} L{w * 0.68:.1f},{h * 0.68:.1f} '
                     f'M{w * 0.68:.1f},{h * 0.32:.1f} L{w * 0.32:.1f},{h * 0.68:.1f}" '
                     f'stroke="#ffffff" stroke-width="8" stroke-linecap="round"/>')
        return doc(w, h, body, defs)
    return make


def lose_text(w, h, frames):
    defs = (linear("lt", [(0, "#ffd6da", 1), (0.5, RED, 1), (1, "#b0102a", 1)])
            + glow("lg", 5))
    size = fit_size("OXYGEN DEPLETED", w - 40, 100, spacing=6)
    plate = chamfer_path(10, 16, w - 20, h - 32, 26)
    body = (f'<path d="{plate}" fill="{INK}" fill-opacity="0.78" stroke="{RED}" stroke-width="3"/>'
            + text_mid(w / 2, h * 0.42, "OXYGEN DEPLETED", size, "url(#lt)", spacing=6,
                       extra='filter="url(#lg)"')
            + text_mid(w / 2, h * 0.74, "LIFE SUPPORT FAILED  —  SIGNAL LOST", 28, CYAN_LIGHT,
                       spacing=4))
    return doc(w, h, body, defs)


def tv_static(w, h, frames):
    """Two frames of grey noise with scan lines; partly see-through over the frozen level."""
    rnd = random.Random(1977)
    out = bytearray(w * h * 4)
    fw = w // frames
    across = fw // 2  # grains across a frame
    # Kept mid-grey and partly clear so the frozen level still glimmers through: grains two
    # pixels wide and two tall in sixteen greys, a dark scan line under each row of them.
    # Noise does not compress, and the browser downloads every byte of it: a row of grains
    # is mostly the row above turned by a random length, which deflate stores as a copy, and
    # every eighth row is drawn afresh. Turned rows look as random as fresh ones.
    dim = bytes(int((v & 0xF0 | 8) * 0.62) for v in range(256))
    bright = bytes(min(255, v + 50) for v in range(256))
    bluish = bytes(min(255, v + 7) for v in range(256))
    line = bytes([26]) * w
    alpha = bytes([185]) * w
    grains = [b""] * frames
    for y in range(h):
        grain_row, part = divmod(y, 3)
        if part == 0:
            for f in range(frames):
                if grain_row % 8 == 0:
                    grains[f] = rnd.randbytes(across).translate(dim)
                else:
                    turn = rnd.randrange(across // 8, across - across // 8)
                    grains[f] = grains[f][turn:] + grains[f][:turn]
        if part == 2:
            row = bytearray(line)
        else:
            row = bytearray()
            for f in range(frames):
                seg = bytes(b for v in grains[f] for b in (v, v))
                # A brighter rolling band, a different height in each frame.
                band = (h * (0.3 + 0.45 * f)) % h
                row += seg.translate(bright) if abs(y - band) < 40 else seg
        base = y * w * 4
        out[base:base + w * 4:4] = row
        out[base + 1:base + w * 4:4] = row
        out[base + 2:base + w * 4:4] = row.translate(bluish)
        out[base + 3:base + w * 4:4] = alpha
    return "png", out


RECIPES = {
    R + "WinBg.png": win_background,
    R + "EscapeSuccess.png": escape_success,
    R + "TimeBonus.png": bonus_line("TIME BONUS", "clock"),
    R + "NoItemsUsed.png": bonus_line("NO ITEMS USED", "tank"),
    R + "LoseStatic.png": tv_static,
    R + "LoseTxt.png": lose_text,
    R + "WinStars.png": rating_star,
    R + "Tick.png": mark(True),
    R + "Cross.png": mark(False),
    R + "Replay.png": button("RETRY"),
    R + "Continue.png": button("CONTINUE"),
    R + "Quit.png": button("QUIT"),
    R + "LoseReplay.png": button("RETRY"),
    R + "LoseQuit.png": button("QUIT"),
    R + "Watch.png": button("WATCH (V)"),
    R + "WatchFast.png": button("4X (4)"),
    R + "Share.png": button("SHARE (C)"),
}
