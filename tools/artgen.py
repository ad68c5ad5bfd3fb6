#!/usr/bin/env python3
"""Draws the game's pictures from the recipes in assets/art/.

  artgen.py ASSETS_DIR RUN_DIR ASSET_PATH [DEPFILE]   one picture, e.g. "Art Asset/Menu/Star.png"
  artgen.py ASSETS_DIR RUN_DIR --all                  every picture of the manifest

The size and frame count come from the manifest; a recipe draws exactly that.
"""

import importlib.util
import os
import sys

# Keep the source tree free of compiled caches.
sys.dont_write_bytecode = True

TOOLS = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, TOOLS)

import artlib  # noqa: E402


def load_recipes(art_dir):
    """{asset path: (recipe, module file)} from every recipe module of assets/art/."""
    sys.path.insert(0, art_dir)
    recipes = {}
    for name in sorted(os.listdir(art_dir)):
        if not name.endswith(".py") or name == "style.py":
            continue
        path = os.path.join(art_dir, name)
        found = importlib.util.spec_from_file_location(name[:-3], path)
        module = importlib.util.module_from_spec(found)
        found.loader.exec_module(module)
        for asset, recipe in module.RECIPES.items():
            if asset in recipes:
                raise SystemExit(f"{asset}: drawn by both {recipes[asset][1]} and {path}")
            recipes[asset] = (recipe, path)
    return recipes


def make_one(assets_dir, run_dir, asset, manifest, recipes, depfile=None):
    if asset not in manifest:
        raise SystemExit(f"{asset}: not in the manifest")
    kind, a, b, c = manifest[asset]
    if kind != "png":
        raise SystemExit(f"{asset}: not a picture")
    if asset not in recipes:
        raise SystemExit(f"{asset}: no recipe draws it")
    w, h, frames = int(a), int(b), int(c)
    recipe, module_file = recipes[asset]
    out = os.path.join(run_dir, asset)
    os.makedirs(os.path.dirname(out), exist_ok=True)
    how, data = recipe(w, h, frames)
    tmp = out + ".tmp"
    if how == "svg":
        artlib.render_svg(data, tmp, w, h)
    else:
        artlib.write_png(tmp, w, h, data)
    os.replace(tmp, out)
    if depfile:
        deps = [module_file, os.path.join(assets_dir, "art", "style.py"),
                os.path.join(TOOLS, "artlib.py"), os.path.join(TOOLS, "artgen.py"),
                os.path.join(assets_dir, "manifest.txt")]
        esc = lambda p: p.replace(" ", "\\ ")  # noqa: E731
        with open(depfile, "w", encoding="utf-8") as f:
            f.write(esc(out) + ": " + " ".join(esc(d) for d in deps) + "\n")


def main(argv):
    if len(argv) < 4:
        print(__doc__.strip())
        return 2
    assets_dir, run_dir, what = argv[1], argv[2], argv[3]
    manifest = artlib.read_manifest(os.path.join(assets_dir, "manifest.txt"))
    recipes = load_recipes(os.path.join(assets_dir, "art"))
    if what == "--all":
        pictures = [p for p, row in manifest.items() if row[0] == "png"]
        missing = [p for p in pictures if p not in recipes]
        unlisted = [p for p in recipes if p not in manifest]
        for p in missing:
            print(f"{p}: no recipe draws it")
        for p in unlisted:
            print(f"{p}: drawn but not in the manifest")
        if missing or unlisted:
            return 1
        for p in pictures:
            make_one(assets_dir, run_dir, p, manifest, recipes)
        return 0
    make_one(assets_dir, run_dir, what, manifest, recipes, argv[4] if len(argv) > 4 else None)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
