#!/usr/bin/env python3
"""Draws the two story speakers' portraits (the foreman and the investor) as PNG files.

Plain Python (zlib, struct): shapes are filled on a canvas four times the output size and
averaged down, which smooths their edges. Run from the repository root:
    python3 tools/story/draw_portraits.py
"""
import math
import os
import struct
import zlib

SIZE = 512
SCALE = 4  # supersampling factor
OUT = os.path.join("content", "textures", "story")


def hex_colour(text, alpha=255):
    text = text.lstrip("#")
    return (int(text[0:2], 16), int(text[2:4], 16), int(text[4:6], 16), alpha)


class Canvas:
    def __init__(self, size, background):
        self.n = size * SCALE
        self.px = [list(background) for _ in range(self.n * self.n)]

    def _blend(self, x, y, colour):
        p = self.px[y * self.n + x]
        a = colour[3] / 255.0
        for i in range(3):
            p[i] = int(p[i] * (1 - a) + colour[i] * a)
        p[3] = max(p[3], colour[3])

    def fill(self, inside, box, colour):
        """Fills every pixel of box (x0, y0, x1, y1 in output units) where inside(x, y)."""
        x0, y0, x1, y1 = [int(v * SCALE) for v in box]
        for y in range(max(0, y0), min(self.n, y1)):
            fy = (y + 0.5) / SCALE
            for x in range(max(0, x0), min(self.n, x1)):
                if inside((x + 0.5) / SCALE, fy):
                    self._blend(x, y, colour)

    def ellipse(self, cx, cy, rx, ry, colour):
        self.fill(lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1,
                  (cx - rx, cy - ry, cx + rx + 1, cy + ry + 1), colour)

    def rect(self, x0, y0, x1, y1, colour, radius=0):
        def inside(x, y):
            if radius <= 0:
                return True
            dx = max(x0 + radius - x, 0, x - (x1 - radius))
            dy = max(y0 + radius - y, 0, y - (y1 - radius))
            return dx * dx + dy * dy <= radius * radius
        self.fill(inside, (x0, y0, x1, y1), colour)

    def polygon(self, points, colour):
        def inside(x, y):
            hit = False
            j = len(points) - 1
            for i in range(len(points)):
                xi, yi = points[i]
                xj, yj = points[j]
                if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                    hit = not hit
                j = i
            return hit
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        self.fill(inside, (min(xs), min(ys), max(xs) + 1, max(ys) + 1), colour)

    def write(self, path):
        size = self.n // SCALE
        rows = []
        for oy in range(size):
            row = bytearray([0])
            for ox in range(size):
                acc = [0, 0, 0, 0]
                for sy in range(SCALE):
                    base = (oy * SCALE + sy) * self.n + ox * SCALE
                    for sx in range(SCALE):
                        p = self.px[base + sx]
                        for i in range(4):
                            acc[i] += p[i]
                row += bytes(v // (SCALE * SCALE) for v in acc)
            rows.append(bytes(row))

        def chunk(kind, data):
            return (struct.pack(">I", len(data)) + kind + data +
                    struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

        png = b"\x89PNG\r\n\x1a\n"
        png += chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b"")
        with open(path, "wb") as out:
            out.write(png)


def backdrop(c, top, bottom):
    """A round badge with a vertical gradient behind the speaker."""
    for band in range(16):
        t = band / 15.0
        colour = tuple(int(top[i] * (1 - t) + bottom[i] * t) for i in range(3)) + (255,)
        y0 = 16 + band * 30
        c.fill(lambda x, y: (x - 256) ** 2 + (y - 256) ** 2 <= 240 ** 2,
               (16, y0, 497, y0 + 31), colour)


def face(c, skin, cy=230):
    c.ellipse(256, cy + 150, 38, 40, skin)         # neck
    c.ellipse(160, cy + 10, 22, 34, skin)          # ears
    c.ellipse(352, cy + 10, 22, 34, skin)
    c.ellipse(256, cy, 96, 116, skin)              # head
    dark = hex_colour("2B2B2B")
    c.ellipse(222, cy - 6, 10, 12, dark)           # eyes
    c.ellipse(290, cy - 6, 10, 12, dark)
    c.ellipse(226, cy - 10, 3, 3, hex_colour("FFFFFF"))
    c.ellipse(294, cy - 10, 3, 3, hex_colour("FFFFFF"))
    c.polygon([(256, cy + 4), (244, cy + 44), (266, cy + 44)], hex_colour("C98B62"))  # nose
    c.rect(226, cy + 66, 286, cy + 76, hex_colour("8E3B2E"), radius=5)            # mouth


def foreman():
    c = Canvas(SIZE, (0, 0, 0, 0))
    backdrop(c, hex_colour("5C8BC2"), hex_colour("2F4F78"))
    c.polygon([(96, 512), (120, 420), (200, 380), (312, 380), (392, 420), (416, 512)],
              hex_colour("F07A12"))                                  # high-visibility jacket
    c.rect(150, 430, 362, 446, hex_colour("E8E8E8"))                 # reflective band
    c.polygon([(226, 380), (256, 440), (286, 380)], hex_colour("3A3A3A"))  # shirt collar
    face(c, hex_colour("E8B48A"))
    c.rect(196, 288, 316, 306, hex_colour("7A4A2A"), radius=9)       # moustache
    c.ellipse(256, 150, 118, 74, hex_colour("F2B705"))               # hard hat dome
    c.rect(116, 146, 396, 172, hex_colour("F2B705"), radius=12)      # brim
    c.rect(244, 80, 268, 150, hex_colour("D69E00"), radius=8)        # ridge
    c.rect(116, 162, 396, 172, hex_colour("C48F00"), radius=4)
    return c


def investor():
    c = Canvas(SIZE, (0, 0, 0, 0))
    backdrop(c, hex_colour("B9A27A"), hex_colour("6E5B3A"))
    c.polygon([(96, 512), (120, 420), (200, 378), (312, 378), (392, 420), (416, 512)],
              hex_colour("2C3440"))                                  # suit
    c.polygon([(212, 380), (256, 500), (300, 380)], hex_colour("F4F4F4"))  # shirt
    c.polygon([(246, 396), (266, 396), (272, 470), (256, 496), (240, 470)],
              hex_colour("B3262E"))                                  # tie
    c.polygon([(200, 380), (256, 500), (226, 512), (170, 430)], hex_colour("3B4555"))  # lapels
    c.polygon([(312, 380), (256, 500), (286, 512), (342, 430)], hex_colour("3B4555"))
    face(c, hex_colour("F0C7A4"))
    hair = hex_colour("9A9A9A")
    c.ellipse(256, 140, 100, 46, hair)                               # grey hair
    c.ellipse(166, 190, 20, 50, hair)
    c.ellipse(346, 190, 20, 50, hair)
    rim = hex_colour("1E1E1E")                                       # glasses
    for cx in (222, 290):
        c.fill(lambda x, y, cx=cx: 16 ** 2 <= (x - cx) ** 2 + (y - 224) ** 2 <= 24 ** 2,
               (cx - 26, 198, cx + 27, 251), rim)
    c.rect(244, 220, 268, 227, rim)
    return c


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, draw in (("foreman", foreman), ("investor", investor)):
        path = os.path.join(OUT, name + ".png")
        draw().write(path)
        print("wrote", path)


if __name__ == "__main__":
    main()
