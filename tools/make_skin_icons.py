#!/usr/bin/env python3
"""Draws the shop and popup icons of the skin catalogue into assets/sprites/ as 128 x 128 PNGs:
a cat head in each basic skin's colour, each premium skin's accessory, and a comet in each trail's
colour. Only the standard library is used. Run it again after changing the catalogue:

    tools/make_skin_icons.py            # writes assets/sprites/Icon{Skin,Premium,Trail}*.png
"""
import json
import math
import os
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")
SIZE = 128
SAMPLES = 4  # per axis, for smooth edges
OUTLINE = (0.16, 0.12, 0.1)


def hex_color(text):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) / 255 for i in (0, 2, 4))


def material_color(name):
    with open(os.path.join(ASSETS, "materials", name + ".json")) as f:
        return hex_color(json.load(f)["color"])


# ---- shapes: functions (x, y) -> inside, in icon pixels with y down ----------------------------
def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def polygon(points):
    def inside(x, y):
        hit = False
        for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                hit = not hit
        return hit
    return inside


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def grown(shape, d):
    """The shape grown by about d pixels (for outlines)."""
    offsets = [(d * math.cos(a), d * math.sin(a)) for a in [i * math.pi / 4 for i in range(8)]]
    return lambda x, y: shape(x, y) or any(shape(x + ox, y + oy) for ox, oy in offsets)


class Canvas:
    def __init__(self):
        self.px = [[(0.0, 0.0, 0.0, 0.0)] * SIZE for _ in range(SIZE)]

    def fill(self, shape, color, alpha=1.0):
        for y in range(SIZE):
            for x in range(SIZE):
                cover = 0
                for sy in range(SAMPLES):
                    for sx in range(SAMPLES):
                        if shape(x + (sx + 0.5) / SAMPLES, y + (sy + 0.5) / SAMPLES):
                            cover += 1
                if not cover:
                    continue
                a = alpha * cover / (SAMPLES * SAMPLES)
                r, g, b, da = self.px[y][x]
                out = a + da * (1 - a)
                mix = [(c * a + d * da * (1 - a)) / out for c, d in zip(color, (r, g, b))]
                self.px[y][x] = (mix[0], mix[1], mix[2], out)

    def outlined(self, shape, color, width=4):
        self.fill(grown(shape, width), OUTLINE)
        self.fill(shape, color)

    def png(self, path):
        raw = b"".join(
            b"\0" + bytes(round(255 * max(0.0, min(1.0, v))) for p in row for v in p) for row in self.px)
        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
        header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
                    chunk(b"IEND", b""))


# ---- the icons ---------------------------------------------------------------------------------
def cat_head(canvas, color):
    head = union(circle(64, 70, 42), polygon([(26, 54), (30, 14), (58, 34)]),
                 polygon([(102, 54), (98, 14), (70, 34)]))
    canvas.outlined(head, color)
    canvas.fill(ellipse(64, 88, 20, 14), (1, 1, 1))
    canvas.fill(union(ellipse(48, 64, 6, 8), ellipse(80, 64, 6, 8)), OUTLINE)
    canvas.fill(ellipse(64, 80, 6, 4), (1, 0.62, 0.69))


def accessory(canvas, name, color):
    red = material_color("AccessoryBowTie")
    if name == "Crown":
        canvas.outlined(polygon([(18, 98), (18, 40), (42, 68), (64, 30), (86, 68), (110, 40), (110, 98)]), color)
        canvas.fill(union(circle(64, 82, 7), circle(38, 84, 5), circle(90, 84, 5)), red)
    elif name == "BowTie":
        canvas.outlined(union(polygon([(14, 36), (60, 60), (60, 68), (14, 92)]),
                              polygon([(114, 36), (68, 60), (68, 68), (114, 92)]), rect(52, 50, 76, 78)), color)
    elif name == "Sunglasses":
        canvas.outlined(union(ellipse(38, 66, 26, 20), ellipse(90, 66, 26, 20), rect(56, 56, 72, 62),
                              rect(6, 52, 16, 58), rect(112, 52, 122, 58)), color)
        canvas.fill(union(ellipse(32, 60, 8, 5), ellipse(84, 60, 8, 5)), (1, 1, 1), 0.5)
    elif name == "TopHat":
        canvas.outlined(union(rect(36, 16, 92, 96), rect(12, 94, 116, 110)), color)
        canvas.fill(rect(36, 78, 92, 90), red)
    elif name == "PartyHat":
        canvas.outlined(polygon([(64, 8), (104, 108), (24, 108)]), color)
        canvas.fill(union(polygon([(52, 40), (76, 40), (80, 52), (48, 52)]),
                          polygon([(40, 72), (88, 72), (92, 84), (36, 84)])), (1, 0.85, 0.3))
        canvas.fill(circle(64, 10, 8), (1, 0.85, 0.3))


def comet(canvas, color):
    # Big and bold: the shop draws trail icons at 0.9 of their size, the skins at 1.3.
    for i in range(12):
        t = i / 11
        canvas.fill(circle(14 + 66 * t, 104 - 50 * t, 8 + 18 * t), color, 0.2 + 0.25 * t)
    canvas.outlined(circle(86, 50, 30), color, width=5)


def no_trail(canvas):
    grey = (0.55, 0.6, 0.7)
    ring = lambda x, y: 30 ** 2 <= (x - 64) ** 2 + (y - 64) ** 2 <= 42 ** 2
    slash = polygon([(34, 88), (88, 34), (94, 40), (40, 94)])
    canvas.fill(union(ring, slash), grey)


def main():
    with open(os.path.join(ASSETS, "settings", "SkinCatalogue.json")) as f:
        catalogue = json.load(f)["fields"]
    out = os.path.join(ASSETS, "sprites")
    os.makedirs(out, exist_ok=True)
    for entry in catalogue["listSkinConfigs"]:
        canvas = Canvas()
        cat_head(canvas, material_color(entry["catMaterial"]["asset"]))
        canvas.png(os.path.join(out, entry["icon"] + ".png"))
    for entry in catalogue["listPremiumConfigs"]:
        canvas = Canvas()
        for item in entry["listActiveItems"][:1]:
            accessory(canvas, item, material_color("Accessory" + item))
        canvas.png(os.path.join(out, entry["icon"] + ".png"))
    trail_colors = {}
    with open(os.path.join(ASSETS, "prefabs", "Cat.json")) as f:
        cat = json.load(f)
    for child in next(c for c in cat["children"] if c.get("name") == "Trail")["children"]:
        trail_colors[child["name"]] = tuple(child["components"][0]["fields"]["startColor"][:3])
    for entry in catalogue["listTrailConfigs"]:
        canvas = Canvas()
        if entry.get("listActiveItems"):
            comet(canvas, trail_colors[entry["listActiveItems"][0]])
        else:
            no_trail(canvas)
        canvas.png(os.path.join(out, entry["icon"] + ".png"))


if __name__ == "__main__":
    main()
