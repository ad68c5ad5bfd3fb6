"""The program icon: the ship climbing out of a dark badge, drawn once per size."""

from artlib import linear, radial
from style import AMBER, CYAN, INK, NAVY, doc

SIZES = (16, 22, 24, 32, 48, 64, 128, 256)


def icon(w, h, frames):
    # Drawn on a 256 grid and scaled, with fewer details where the size is tiny.
    s = w / 256
    small = w < 32
    defs = (linear("ib", [(0, "#16275a", 1), (1, INK, 1)])
            + linear("ih", [(0, "#ffffff", 1), (1, "#b3c3dc", 1)])
            + radial("ie", [(0, "#fff1c4", 1), (0.4, AMBER, 1), (1, AMBER, 0)]))
    ship = ("M0,-92 L20,-30 L70,34 L70,58 L22,38 L14,62 L-14,62 L-22,38 L-70,58 L-70,34 "
            "L-20,-30 Z")
    body = (f'<g transform="scale({s})">'
            f'<rect x="8" y="8" width="240" height="240" rx="52" fill="url(#ib)" '
            f'stroke="{CYAN}" stroke-width="{14 if small else 10}"/>')
    if not small:
        body += f'<circle cx="128" cy="128" r="92" fill="none" stroke="{NAVY}" stroke-width="10"/>'
    body += (f'<g transform="translate(128,136) rotate(35)">'
             f'<ellipse cx="-34" cy="82" rx="16" ry="30" fill="url(#ie)"/>'
             f'<ellipse cx="34" cy="82" rx="16" ry="30" fill="url(#ie)"/>'
             f'<path d="{ship}" fill="url(#ih)" stroke="{INK}" stroke-width="8" '
             f'stroke-linejoin="round"/>')
    if not small:
        body += f'<path d="M0,-50 L10,-18 L-10,-18 Z" fill="{CYAN}"/>'
    body += '</g></g>'
    return doc(w, h, body, defs)


RECIPES = {"Art Asset/Icon.png": icon}
RECIPES.update({f"icons/hicolor/{n}x{n}/apps/farvane.png": icon for n in SIZES})
RECIPES.update({f"web/farvane-{n}.png": icon for n in (192, 512)})
