"""Shared helpers of the picture recipes: SVG building, font metrics, raster PNG writing.

Every picture is drawn at exactly its on-screen size per frame, frames side by side.
SVG goes through rsvg-convert; noise-like pictures are written pixel by pixel.
"""

import os
import struct
import subprocess
import zlib

FONT = "Play"


# ---------------------------------------------------------------- manifest

def read_manifest(path):
    """Returns {asset path: (kind, a, b, c)}; picture rows are png w h frames path."""
    rows = {}
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            parts = line.split(None, 4)
            if len(parts) != 5:
                raise SystemExit(f"{path}:{number}: expected 'kind a b c path'")
            kind, a, b, c, asset = parts
            rows[asset] = (kind, a, b, c)
    return rows


# ---------------------------------------------------------------- font metrics

_metrics = {}


def _font_file(bold):
    style = "bold" if bold else "regular"
    out = subprocess.run(["fc-match", "-f", "%{file}", f"{FONT}:{style}"],
                         capture_output=True, text=True, check=True).stdout.strip()
    if "play" not in os.path.basename(out).lower():
        raise SystemExit(f"font {FONT} not found (fc-match gave '{out}'); install fonts-play")
    return out


def _load_metrics(bold):
    """Advance widths per character from the TrueType tables (enough to fit labels)."""
    data = open(_font_file(bold), "rb").read()
    num_tables = struct.unpack(">H", data[4:6])[0]
    tables = {}
    for i in range(num_tables):
        tag, _, offset, length = struct.unpack(">4sIII", data[12 + 16 * i:28 + 16 * i])
        tables[tag.decode("latin-1")] = (offset, length)
    head = tables["head"][0]
    units = struct.unpack(">H", data[head + 18:head + 20])[0]
    hhea = tables["hhea"][0]
    n_metrics = struct.unpack(">H", data[hhea + 34:hhea + 36])[0]
    hmtx = tables["hmtx"][0]
    advances = [struct.unpack(">H", data[hmtx + 4 * i:hmtx + 4 * i + 2])[0]
                for i in range(n_metrics)]

    cmap = tables["cmap"][0]
    count = struct.unpack(">H", data[cmap + 2:cmap + 4])[0]
    glyph_of = {}
    for i in range(count):
        platform, encoding, offset = struct.unpack(">HHI", data[cmap + 4 + 8 * i:cmap + 12 + 8 * i])
        sub = cmap + offset
        if (platform, encoding) != (3, 1) or struct.unpack(">H", data[sub:sub + 2])[0] != 4:
            continue
        segs = struct.unpack(">H", data[sub + 6:sub + 8])[0] // 2
        ends = struct.unpack(f">{segs}H", data[sub + 14:sub + 14 + 2 * segs])
        p = sub + 16 + 2 * segs
        starts = struct.unpack(f">{segs}H", data[p:p + 2 * segs])
        deltas = struct.unpack(f">{segs}h", data[p + 2 * segs:p + 4 * segs])
        ro_base = p + 4 * segs
        ranges = struct.unpack(f">{segs}H", data[ro_base:ro_base + 2 * segs])
        for s in range(segs):
            for code in range(starts[s], min(ends[s], 0x2FFF) + 1):
                if ranges[s] == 0:
                    glyph = (code + deltas[s]) & 0xFFFF
                else:
                    at = ro_base + 2 * s + ranges[s] + 2 * (code - starts[s])
                    glyph = struct.unpack(">H", data[at:at + 2])[0]
                    if glyph:
                        glyph = (glyph + deltas[s]) & 0xFFFF
                glyph_of[chr(code)] = glyph
        break
    return units, advances, glyph_of


def text_width(s, size, bold=True, spacing=0.0):
    if bold not in _metrics:
        _metrics[bold] = _load_metrics(bold)
    units, advances, glyph_of = _metrics[bold]
    total = 0
    for ch in s:
        g = glyph_of.get(ch, 0)
        total += advances[min(g, len(advances) - 1)]
    return total * size / units + spacing * max(len(s) - 1, 0)


def fit_size(s, max_width, size, bold=True, spacing=0.0):
    """The largest font size up to `size` at which `s` fits in `max_width`."""
    while size > 6 and text_width(s, size, bold, spacing) > max_width:
        size -= 0.5
    return size


# ---------------------------------------------------------------- SVG

def svg(w, h, body, defs=""):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" '
            f'xmlns:xlink="http://www.w3.org/1999/xlink" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}"><defs>{defs}</defs>{body}</svg>')


def escape(s):
    return s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def text(x, y, s, size, fill, anchor="middle", bold=True, spacing=0.0, extra=""):
    """Text whose baseline is at y; cap height is about 0.7 of the size in Play."""
    weight = "bold" if bold else "normal"
    ls = f' letter-spacing="{spacing}"' if spacing else ""
    # rsvg adds the letter spacing after the last glyph too; shift it back to stay centred.
    if spacing and anchor == "middle":
        x += spacing / 2
    return (f'<text x="{x:.2f}" y="{y:.2f}" font-family="{FONT}" font-weight="{weight}" '
            f'font-size="{size:.2f}" fill="{fill}" text-anchor="{anchor}"{ls} {extra}>'
            f'{escape(s)}</text>')


def text_mid(cx, cy, s, size, fill, **kw):
    """Text centred on (cx, cy) by its cap height."""
    return text(cx, cy + size * 0.35, s, size, fill, **kw)


def chamfer_path(x, y, w, h, c, corners=(1, 0, 1, 0)):
    """Rectangle with cut corners (top-left, top-right, bottom-right, bottom-left)."""
    tl, tr, br, bl = [c * k for k in corners]
    pts = [(x + tl, y), (x + w - tr, y), (x + w, y + tr), (x + w, y + h - br),
           (x + w - br, y + h), (x + bl, y + h), (x, y + h - bl), (x, y + tl)]
    return "M" + " L".join(f"{px:.2f},{py:.2f}" for px, py in pts) + " Z"


def linear(id_, stops, x1=0, y1=0, x2=0, y2=1):
    s = "".join(f'<stop offset="{o}" stop-color="{c}" stop-opacity="{a}"/>' for o, c, a in stops)
    return f'<linearGradient id="{id_}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">{s}</linearGradient>'


def radial(id_, stops, cx=0.5, cy=0.5, r=0.5, units=""):
    s = "".join(f'<stop offset="{o}" stop-color="{c}" stop-opacity="{a}"/>' for o, c, a in stops)
    u = f' gradientUnits="{units}"' if units else ""
    return f'<radialGradient id="{id_}" cx="{cx}" cy="{cy}" r="{r}"{u}>{s}</radialGradient>'


def blur(id_, sd, extra=0.5):
    return (f'<filter id="{id_}" x="-{extra}" y="-{extra}" width="{1 + 2 * extra}" '
            f'height="{1 + 2 * extra}"><feGaussianBlur stdDeviation="{sd}"/></filter>')


def glow(id_, sd):
    """Soft halo under the shape itself."""
    return (f'<filter id="{id_}" x="-0.5" y="-0.5" width="2" height="2">'
            f'<feGaussianBlur in="SourceGraphic" stdDeviation="{sd}" result="b"/>'
            f'<feMerge><feMergeNode in="b"/><feMergeNode in="SourceGraphic"/></feMerge></filter>')


def frame(i, fw, body):
    """One frame of a sheet, clipped to its own cell so nothing bleeds into a neighbour."""
    return (f'<svg x="{i * fw}" y="0" width="{fw}" height="100%" overflow="hidden">'
            f'{body}</svg>')


def render_svg(doc, out, w, h):
    subprocess.run(["rsvg-convert", "-w", str(w), "-h", str(h), "-f", "png", "-o", out],
                   input=doc.encode("utf-8"), check=True)


# ---------------------------------------------------------------- raster

def write_png(path, w, h, rgba):
    """8-bit RGBA, rows top to bottom; rgba is a bytes-like of w*h*4."""
    raw = bytearray()
    stride = w * 4
    for y in range(h):
        raw.append(0)
        raw += rgba[y * stride:(y + 1) * stride]

    def chunk(tag, data):
        c = struct.pack(">I", len(data)) + tag + data
        return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 6))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)
