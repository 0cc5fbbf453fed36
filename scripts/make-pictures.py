#!/usr/bin/env python3
"""Draws the browser's built-in pictures as PNG files (standard library only).

    python3 scripts/make-pictures.py [output folder]   (default: resources/pictures)

Every shape is a signed-distance function sampled 4x4 per pixel, so edges are smooth.
Outputs:
  rid_wilogo.png   96x96  pale logo tile, used as background of the side-panel pages
  rid_logo.png     64x64  the logo in full colour, for the home page
  rid_normal.png   24x24  the idle logo (one cell)
  rid_download.png 49 cells of 24x24: the logo with an orbiting spark (busy logo)
  rid_busy.png     32 cells of 16x16: a rotating arc (status bar busy indicator)
  fold.png, open.png, list.png  16x16 folder and page icons of the bookmark page
  rid_starmarble.png 128x128 pale marble tile with faint stars: background of the bars and of
                   the bookmark editor's tree (it repeats without seams)
  rid_starblue.png, rid_stargold.png  24x24 star of a navigation button, normal and hot
and the program's icon for the desktop (menus, task bars), in resources/icons:
  kelvane.svg      the logo as a scalable picture
  kelvane-N.png    the logo at N x N for N in ICON_SIZES
"""
import math
import os
import struct
import sys
import zlib

SS = 4  # samples per pixel side


def write_png(path, width, height, pixels):
    """pixels: list of rows, each a list of (r, g, b, a) tuples of 0..255."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def over(dst, src):
    """Composite premultiplied-free RGBA floats (0..1): src over dst."""
    sr, sg, sb, sa = src
    dr, dg, db, da = dst
    oa = sa + da * (1 - sa)
    if oa <= 0:
        return (0.0, 0.0, 0.0, 0.0)
    return ((sr * sa + dr * da * (1 - sa)) / oa, (sg * sa + dg * da * (1 - sa)) / oa,
            (sb * sa + db * da * (1 - sa)) / oa, oa)


def render(width, height, layers):
    """layers: list of (inside(x, y) -> bool, colour(x, y) -> (r, g, b, a)) in cell units."""
    rows = []
    for py in range(height):
        row = []
        for px in range(width):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SS):
                for sx in range(SS):
                    x = px + (sx + 0.5) / SS
                    y = py + (sy + 0.5) / SS
                    c = (0.0, 0.0, 0.0, 0.0)
                    for inside, colour in layers:
                        if inside(x, y):
                            c = over(c, colour(x, y))
                    acc[0] += c[0] * c[3]
                    acc[1] += c[1] * c[3]
                    acc[2] += c[2] * c[3]
                    acc[3] += c[3]
            n = SS * SS
            a = acc[3] / n
            if a > 0:
                r, g, b = (acc[i] / acc[3] for i in range(3))
            else:
                r = g = b = 0.0
            row.append(tuple(max(0, min(255, round(v * 255))) for v in (r, g, b, a)))
        rows.append(row)
    return rows


def hexcol(text, alpha=1.0):
    v = int(text.lstrip("#"), 16)
    return ((v >> 16 & 255) / 255, (v >> 8 & 255) / 255, (v & 255) / 255, alpha)


def solid(text, alpha=1.0):
    c = hexcol(text, alpha)
    return lambda x, y: c


def gradient(top, bottom, y0, y1, alpha=1.0):
    a, b = hexcol(top, alpha), hexcol(bottom, alpha)

    def colour(x, y):
        t = max(0.0, min(1.0, (y - y0) / (y1 - y0)))
        return tuple(a[i] + (b[i] - a[i]) * t for i in range(4))
    return colour


def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r, w):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) <= w / 2


def arc(cx, cy, r, w, start, sweep):
    """Ring segment from angle start (degrees, clockwise from 12 o'clock) over sweep degrees."""
    def inside(x, y):
        if abs(math.hypot(x - cx, y - cy) - r) > w / 2:
            return False
        ang = math.degrees(math.atan2(x - cx, cy - y)) % 360
        return (ang - start) % 360 <= sweep
    return inside


def polygon(points):
    def inside(x, y):
        hit = False
        n = len(points)
        for i in range(n):
            x1, y1 = points[i]
            x2, y2 = points[(i + 1) % n]
            if (y1 > y) != (y2 > y) and x < (x2 - x1) * (y - y1) / (y2 - y1) + x1:
                hit = not hit
        return hit
    return inside


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def shifted(inside, dx, dy):
    return lambda x, y: inside(x - dx, y - dy)


def logo_layers(size, ox=0.0, pale=False, spark=None):
    """The logo: a blue disc with a white 'K'-like chevron mark and a light orbit ring."""
    s = size / 24.0
    cx, cy = ox + 12 * s, 12 * s
    a = 0.22 if pale else 1.0
    layers = [
        (disc(cx, cy, 11 * s), gradient("#3b82f6", "#1e3a8a", 1 * s, 23 * s, a)),
        (ring(cx, cy, 8.2 * s, 1.1 * s), solid("#93c5fd", 0.55 * a)),
        # the mark: an upright bar and a chevron
        (rect(cx - 4.6 * s, cy - 6 * s, cx - 2.2 * s, cy + 6 * s), solid("#ffffff", a)),
        (polygon([(cx - 2.2 * s, cy - 0.6 * s), (cx + 3.4 * s, cy - 6 * s),
                  (cx + 6.4 * s, cy - 6 * s), (cx - 0.2 * s, cy + 0.4 * s)]), solid("#ffffff", a)),
        (polygon([(cx - 0.2 * s, cy - 0.4 * s), (cx + 6.4 * s, cy + 6 * s),
                  (cx + 3.4 * s, cy + 6 * s), (cx - 2.2 * s, cy + 0.6 * s)]), solid("#fbbf24", a)),
    ]
    if spark is not None:
        ang = math.radians(spark)
        sx, sy = cx + 8.2 * s * math.sin(ang), cy - 8.2 * s * math.cos(ang)
        layers.append((disc(sx, sy, 2.6 * s), solid("#fde68a", 0.35)))
        layers.append((disc(sx, sy, 1.6 * s), solid("#fbbf24")))
    return layers


def strip(cell, count, layers_for):
    """A horizontal strip of square cells; each cell is drawn on its own and then joined."""
    cells = [render(cell, cell, layers_for(i, 0)) for i in range(count)]
    return [sum((c[y] for c in cells), []) for y in range(cell)]


def busy_cell(i, ox):
    cx, cy = ox + 8, 8
    start = i * 360 / 32
    return [
        (ring(cx, cy, 5.5, 2.2), solid("#cbd5e1", 0.6)),
        (arc(cx, cy, 5.5, 2.2, start, 110), solid("#2563eb")),
        (arc(cx, cy, 5.5, 2.2, (start + 110) % 360, 40), solid("#60a5fa")),
    ]


def folder(open_):
    layers = [(polygon([(1.5, 3), (6, 3), (7.5, 4.5), (14.5, 4.5), (14.5, 13.5), (1.5, 13.5)]),
               solid("#d97706"))]
    if open_:
        layers.append((polygon([(3.5, 7), (16, 7), (13.5, 13.5), (1.5, 13.5)]), solid("#fcd34d")))
    else:
        layers.append((rect(1.5, 6, 14.5, 13.5), solid("#fbbf24")))
    return layers


def page_icon():
    return [
        (polygon([(3, 1.5), (10, 1.5), (13, 4.5), (13, 14.5), (3, 14.5)]), solid("#94a3b8")),
        (polygon([(4, 2.5), (9.5, 2.5), (12, 5), (12, 13.5), (4, 13.5)]), solid("#ffffff")),
        (rect(5.5, 6, 10.5, 6.9), solid("#2563eb")),
        (rect(5.5, 8.5, 10.5, 9.4), solid("#64748b")),
        (rect(5.5, 11, 9, 11.9), solid("#64748b")),
    ]


def star_layers(fill, line):
    points = []
    for i in range(10):
        a = math.radians(-90 + 36 * i)
        r = 4.2 if i % 2 else 10
        points.append((12 + r * math.cos(a), 12.5 + r * math.sin(a)))
    inner = []
    for i in range(10):
        a = math.radians(-90 + 36 * i)
        r = 3.0 if i % 2 else 8.4
        inner.append((12 + r * math.cos(a), 12.5 + r * math.sin(a)))
    return [(polygon(points), solid(line)), (polygon(inner), solid(fill))]


def marble(size):
    """A pale, seamless marble tile: veins from periodic waves, a few faint four-point stars."""
    tau = 2 * math.pi
    rows = []
    stars = [(20, 26, 3.0), (83, 14, 2.2), (57, 71, 3.4), (108, 96, 2.4), (30, 105, 2.0),
             (100, 50, 1.8)]
    for py in range(size):
        row = []
        for px in range(size):
            u, v = px / size, py / size
            w = (math.sin(tau * (u * 2 + v) + 1.7 * math.sin(tau * (v * 3 - u)))
                 + 0.6 * math.sin(tau * (3 * u - 2 * v) + 2.1 * math.cos(tau * (u + 2 * v))))
            vein = math.exp(-abs(w) * 3.2)  # bright near the zero lines
            shade = 0.5 + 0.5 * math.sin(tau * (u - v) + 0.8 * math.sin(tau * 2 * v))
            r = 236 - 10 * vein + 4 * shade
            g = 240 - 8 * vein + 3 * shade
            b = 247 - 3 * vein + 2 * shade
            for sx, sy, sr in stars:
                dx = min(abs(px + 0.5 - sx), size - abs(px + 0.5 - sx))
                dy = min(abs(py + 0.5 - sy), size - abs(py + 0.5 - sy))
                glow = max(0.0, 1 - (abs(dx) * abs(dy)) ** 0.5 / sr - math.hypot(dx, dy) / (sr * 4))
                if glow > 0:
                    r, g, b = r + (214 - r) * glow * 0.6, g + (190 - g) * glow * 0.6, b + (120 - b) * glow * 0.6
            row.append((round(r), round(g), round(b), 255))
        rows.append(row)
    return rows


ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)

# The logo of logo_layers() as SVG, in its own 24-unit grid.
LOGO_SVG = """<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 24 24">
  <title>Kelvane Browser</title>
  <defs>
    <linearGradient id="face" x1="0" y1="1" x2="0" y2="23" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="#3b82f6"/>
      <stop offset="1" stop-color="#1e3a8a"/>
    </linearGradient>
  </defs>
  <circle cx="12" cy="12" r="11" fill="url(#face)"/>
  <circle cx="12" cy="12" r="8.2" fill="none" stroke="#93c5fd" stroke-opacity="0.55"
          stroke-width="1.1"/>
  <rect x="7.4" y="6" width="2.4" height="12" fill="#ffffff"/>
  <polygon points="9.8,11.4 15.4,6 18.4,6 11.8,12.4" fill="#ffffff"/>
  <polygon points="11.8,11.6 18.4,18 15.4,18 9.8,12.6" fill="#fbbf24"/>
</svg>
"""


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "resources", "pictures")
    os.makedirs(out, exist_ok=True)

    def save(name, rows):
        write_png(os.path.join(out, name), len(rows[0]), len(rows), rows)
        print("wrote", name, f"{len(rows[0])}x{len(rows)}")

    save("rid_wilogo.png", render(96, 96, logo_layers(96, pale=True)))
    save("rid_logo.png", render(64, 64, logo_layers(64)))
    save("rid_normal.png", render(24, 24, logo_layers(24)))
    save("rid_download.png", strip(24, 49, lambda i, ox: logo_layers(24, ox, spark=i * 360 / 49)))
    save("rid_busy.png", strip(16, 32, busy_cell))
    save("fold.png", render(16, 16, folder(False)))
    save("open.png", render(16, 16, folder(True)))
    save("list.png", render(16, 16, page_icon()))
    save("rid_starmarble.png", marble(128))
    save("rid_starblue.png", render(24, 24, star_layers("#4682d2", "#193c78")))
    save("rid_stargold.png", render(24, 24, star_layers("#f5be28", "#8c5f00")))

    icons = os.path.join(out, "..", "icons")
    os.makedirs(icons, exist_ok=True)
    with open(os.path.join(icons, "kelvane.svg"), "w") as f:
        f.write(LOGO_SVG)
    print("wrote kelvane.svg")
    for size in ICON_SIZES:
        rows = render(size, size, logo_layers(size))
        write_png(os.path.join(icons, f"kelvane-{size}.png"), size, size, rows)
        print("wrote", f"kelvane-{size}.png")


if __name__ == "__main__":
    main()
