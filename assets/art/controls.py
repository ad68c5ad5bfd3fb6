"""The controls page: its heading, row labels, the key caps of every key a row can take, and the
mark of a refused key; the Controls buttons that lead to it."""

from artlib import chamfer_path, frame, text_mid
from style import RED, RED_DARK, WHITE, button, doc, heading, key_cap

C = "Art Asset/Menu/Controls/"

# The keys a row can show, in frame order; the last frame asks for a key. The game's table in
# game/core/ControlsPage.cpp lists the same keys in the same order.
KEYS = ([chr(c) for c in range(ord("A"), ord("Z") + 1)]
        + ["0", "1", "3", "4", "5", "6", "7", "8", "9"]
        + [f"F{n}" for n in range(1, 13)]
        + ["BKSP", "TAB", "ENTER", "SHIFT", "CTRL", "ALT", "LEFT", "UP", "RIGHT", "DOWN", "ESC",
           "?"])


def keys(w, h, frames):
    fw = w // frames
    body = "".join(frame(i, fw, key_cap(2, 1, label, size=h - 2, lit=label == "?", wide=fw - 4))
                   for i, label in enumerate(KEYS))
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
    C + "Refused.png": refused,
    "Art Asset/Menu/Buttons/Controls.png": button("CONTROLS"),
    "Art Asset/Level/Pause/Controls.png": button("CONTROLS"),
}
