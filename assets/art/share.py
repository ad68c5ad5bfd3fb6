"""The level of a code: what its maker's clear lets the player do with it."""

from style import button

M = "Art Asset/Menu/Buttons/"

RECIPES = {
    M + "Fly.png": button("FLY"),
    M + "Watch.png": button("WATCH"),
    M + "Race.png": button("RACE"),
}
