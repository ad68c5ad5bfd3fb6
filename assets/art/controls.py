"""The controls page: its heading, row labels, the key caps of every key a row can take, and the
mark of a refused key; the Controls buttons that lead to it."""

from artlib import chamfer_path, frame, text_mid
from style import (CYAN, CYAN_DIM, KEYS, NAVY, PAD_LAYOUTS, PAD_START, PAD_TRIGGERS, RED,
                   RED_DARK, WHITE, arrow_key, button, check_box, doc, heading, key_cap,
                   pad_stick, pad_trigger, prompt_keys)

C = "Art Asset/Menu/Controls/"



def keys(w, h, frames):
    fw = w // frames
    body = "".join(frame(i, fw, key_cap(2, 1, label, size=h - 2, lit=label == "?", wide=fw - 4))
                   for i, label in enumerate(KEYS))
    return doc(w, h, body)


# What a pad does for each row, in frame order for each layout (style.PAD_LAYOUTS): the left
# stick's four directions, the triggers that pull and push, the start button; restart has none.
# game/core/Prompts.cpp (PromptPadFrame) counts the frames the same way.
PAD_CONTROLS = ("up", "left", "down", "right", "pull", "push", "start", "none")


def pad_controls(w, h, frames):
    fw = w // frames
    body = ""
    for i, layout in enumerate(PAD_LAYOUTS):
        for j, control in enumerate(PAD_CONTROLS):
            if control in ("up", "left", "down", "right"):
                part = pad_stick(18, h / 2, 16, "L")
                part += arrow_key(38, (h - 28) / 2, control == "up", 28,
                                  turn=control if control in ("left", "right") else None)
            elif control in ("pull", "push"):
                name = PAD_TRIGGERS[layout][control == "push"]
                part = pad_trigger((fw - 56) / 2, 3, name, 40)
            elif control == "start":
                part = key_cap(2, 1, PAD_START[layout], size=h - 2, wide=fw - 4)
            else:
                part = (f'<path d="M{fw / 2 - 12},{h / 2} L{fw / 2 + 12},{h / 2}" stroke="{CYAN_DIM}" '
                        f'stroke-width="3" stroke-linecap="round"/>')
            body += frame(i * len(PAD_CONTROLS) + j, fw, part)
    return doc(w, h, body)


def touch_sizes(w, h, frames):
    """The touch controls' size, a frame each: small, medium, large."""
    fw = w // frames
    body = "".join(frame(i, fw, key_cap(2, 1, label, size=h - 2, lit=True, wide=fw - 4))
                   for i, label in enumerate(("SMALL", "MEDIUM", "LARGE")))
    return doc(w, h, body)


def refused(w, h, frames):
    """Beside a row whose new key another row already has."""
    path = chamfer_path(2, 2, w - 4, h - 4, 8)
    body = (f'<path d="{path}" fill="{RED_DARK}" stroke="{RED}" stroke-width="3"/>'
            + text_mid(w / 2, h / 2, "IN USE", h * 0.45, WHITE, spacing=2))
    return doc(w, h, body)


RECIPES = {
    C + "Heading.png": heading("CONTROLS"),
    C + "ThrustUp.png": button("THRUST UP"),
    C + "ThrustLeft.png": button("THRUST LEFT"),
    C + "ThrustDown.png": button("THRUST DOWN"),
    C + "ThrustRight.png": button("THRUST RIGHT"),
    C + "BeamPull.png": button("BEAM PULL"),
    C + "BeamPush.png": button("BEAM PUSH"),
    C + "Pause.png": button("PAUSE"),
    C + "Restart.png": button("RESTART"),
    C + "BeamToggle.png": button("BEAM ON A PRESS"),
    C + "SteadyLights.png": button("STEADY LIGHTS"),
    C + "Ghost.png": button("SHOW GHOST"),
    C + "Timer.png": button("SHOW TIMER"),
    C + "Keys.png": keys,
    C + "TouchSize.png": button("TOUCH SIZE"),
    C + "LeftHanded.png": button("LEFT-HANDED"),
    C + "TouchSizes.png": touch_sizes,
    C + "PadControls.png": pad_controls,
    C + "Refused.png": refused,
    # Smaller than the other menus' boxes: six rows of them stand 98 units apart here.
    C + "CheckBoxOff.png": check_box(False),
    C + "CheckBoxOn.png": check_box(True),
    "Art Asset/Menu/Prompts/Keys30.png": prompt_keys,
    "Art Asset/Menu/Prompts/Keys38.png": prompt_keys,
    "Art Asset/Menu/Prompts/Keys46.png": prompt_keys,
    "Art Asset/Menu/Buttons/Controls.png": button("CONTROLS"),
    "Art Asset/Level/Pause/Controls.png": button("CONTROLS"),
}
