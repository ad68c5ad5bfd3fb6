"""The assist page: its heading, the words that open it, its three rows, the value caps a row
shows; the Assist buttons that lead to it."""

from artlib import fit_size, frame, text_mid
from style import CYAN_LIGHT, STEEL, button, doc, heading, key_cap

A = "Art Asset/Menu/Assist/"

# The values a row can show, in frame order. The game's table in game/core/AssistPage.cpp
# lists the same values in the same order.
VALUES = ["100 %", "90 %", "80 %", "75 %", "70 %", "60 %", "50 %"]

INTRO = ["FARVANE IS MEANT TO BE FLOWN AS IT IS MADE.",
         "THESE ARE HERE SO THAT EVERY PILOT CAN REACH THE POD."]


def values(w, h, frames):
    fw = w // frames
    body = "".join(frame(i, fw, key_cap(2, 1, label, size=h - 2, wide=fw - 4))
                   for i, label in enumerate(VALUES))
    return doc(w, h, body)


def intro(w, h, frames):
    size = min(fit_size(line, w - 20, h * 0.34) for line in INTRO)
    body = (text_mid(w / 2, h * 0.28, INTRO[0], size, CYAN_LIGHT, spacing=1)
            + text_mid(w / 2, h * 0.72, INTRO[1], size, STEEL, spacing=1))
    return doc(w, h, body)


RECIPES = {
    A + "Heading.png": heading("ASSIST"),
    A + "Intro.png": intro,
    A + "Speed.png": button("GAME SPEED"),
    A + "Oxygen.png": button("OXYGEN USE"),
    A + "Strips.png": button("STRIPS HURT"),
    A + "Values.png": values,
    "Art Asset/Menu/Buttons/Assist.png": button("ASSIST"),
    "Art Asset/Level/Pause/Assist.png": button("ASSIST"),
}
