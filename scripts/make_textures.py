#!/usr/bin/env python3
"""Makes the bundled show's textures: data/texture0.bmp .. data/texture5.bmp.

24-bit uncompressed BMP files. The engine loads them with opaque black as the
colour key, so pure black (0, 0, 0) is transparent; the pictures that should
cover their whole area never use it.

    0  logotype "rv3" (512x128): the title, chrome letters with a cyan-magenta glow
    1  credits (512x256): the closing text, in a small block font
    2  glow (64x64): the particle dot, a cyan-white core
    3  plasma (256x256): the object's surface, indigo to cyan to magenta, never black
    4  frame (640x480): the frame overlay, viewfinder corners, scan lines and a vignette edge
    5  lattice (128x128): a grid of bright bars on black holes, for the alpha test and shells

    python3 scripts/make_textures.py [output folder]   (default: data)
"""
import math
import os
import struct
import sys


def write_bmp(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b), y counted from the top."""
    row_size = (width * 3 + 3) & ~3
    data = bytearray()
    for y in range(height - 1, -1, -1):  # BMP rows go bottom-up
        row = bytearray()
        for x in range(width):
            r, g, b = (max(0, min(255, int(round(v)))) for v in pixel(x, y))
            row += bytes((b, g, r))
        row += b"\0" * (row_size - len(row))
        data += row
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(data), 0, 0, 14 + 40)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


def seg_dist(px, py, ax, ay, bx, by):
    """Distance from a point to the segment a-b."""
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy or 1)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def arc(cx, cy, r, a0, a1, steps=14):
    return [(cx + r * math.cos(a0 + (a1 - a0) * k / steps), cy + r * math.sin(a0 + (a1 - a0) * k / steps))
            for k in range(steps + 1)]


# The logotype's strokes, as polylines in a 512x128 box (y down).
LOGO_STROKES = [
    # r: a stem and a shoulder
    [(70, 40), (70, 104)],
    [(70, 66)] + arc(104, 66, 34, math.pi, 1.62 * math.pi),
    # v
    [(150, 40), (186, 104), (222, 40)],
    # 3: two bowls
    arc(290, 52, 22, 1.05 * math.pi, 2.45 * math.pi) + arc(290, 88, 24, 1.55 * math.pi, 2.95 * math.pi),
]
LOGO_SEGMENTS = [(s[i], s[i + 1]) for s in LOGO_STROKES for i in range(len(s) - 1)]


def logo(x, y):
    """Chrome letters "rv3" with a cyan-magenta gradient, an outline glow and a
    thin underline bar; black (transparent) around them."""
    d = min(seg_dist(x, y, a[0], a[1], b[0], b[1]) for a, b in LOGO_SEGMENTS)
    stroke = 11.0
    if d < stroke:
        # Chrome: bright band across the middle, gradient from cyan (left) to magenta (right).
        band = 0.55 + 0.45 * math.cos((y - 60) / 30.0 * math.pi)
        mix = min(1.0, max(0.0, (x - 60) / 260.0))
        base = (60 + 195 * mix, 220 - 120 * mix, 255)
        edge = 1.0 - (d / stroke) ** 4
        return tuple(min(255, c * (0.45 + 0.55 * band) * edge + 70 * band) for c in base)
    if d < stroke + 7:
        glow = 1.0 - (d - stroke) / 7.0
        return (40 * glow + 8, 120 * glow + 8, 200 * glow + 20)
    # The underline: a thin bar under the letters, stopping short of the edges.
    if 116 <= y <= 119 and 60 <= x <= 330:
        fade = 1.0 - abs(x - 195) / 140.0
        return (90 * fade + 40, 200 * fade + 30, 255 * fade + 40)
    # Small caps to the right: "REALTIME" in the block font.
    return text_pixel(x - 360, y - 36, ["REALTIME", "DEMO", "ENGINE"], 2, (150, 200, 255))


# A 5x7 block font for the credits and the logotype's caption.
FONT = {
    "A": "01110100011000111111100011000110001", "B": "11110100011000111110100011000111110",
    "C": "01110100011000010000100001000101110", "D": "11110100011000110001100011000111110",
    "E": "11111100001000011110100001000011111", "F": "11111100001000011110100001000010000",
    "G": "01110100011000010111100011000101111", "H": "10001100011000111111100011000110001",
    "I": "01110001000010000100001000010001110", "J": "00111000100001000010000101001001100",
    "K": "10001100101010011000101001001010001", "L": "10000100001000010000100001000011111",
    "M": "10001110111010110101100011000110001", "N": "10001100011100110101100111000110001",
    "O": "01110100011000110001100011000101110", "P": "11110100011000111110100001000010000",
    "R": "11110100011000111110101001001010001", "S": "01111100001000001110000010000111110",
    "T": "11111001000010000100001000010000100", "U": "10001100011000110001100011000101110",
    "V": "10001100011000110001100010101000100", "W": "10001100011000110101101011101110001",
    "X": "10001100010101000100010101000110001", "Y": "10001100010101000100001000010000100",
    "Z": "11111000010001000100010001000011111", "3": "11110000010000101110000010000111110",
    "2": "01110100010000100110010001000011111", "0": "01110100111010110101110011000101110",
    "6": "00110010001000011110100011000101110", "+": "00000001000010011111001000010000000",
    ":": "00000011000110000000011000110000000", ".": "00000000000000000000000000110001100",
    "-": "00000000000000011111000000000000000", " ": "0" * 35, "/": "00001000100010001000100010000000000",
}


def text_pixel(x, y, lines, scale, colour, line_gap=3, centre_width=None):
    """The pixel of block-font text at (x, y); lines are stacked, each centred on centre_width."""
    cell_w, cell_h = 6 * scale, (7 + line_gap) * scale
    row = int(y // cell_h) if y >= 0 else -1
    if row < 0 or row >= len(lines):
        return (0, 0, 0)
    line = lines[row]
    if centre_width:
        x -= (centre_width - len(line) * cell_w) // 2
    col = int(x // cell_w) if x >= 0 else -1
    if col < 0 or col >= len(line):
        return (0, 0, 0)
    gx, gy = int(x - col * cell_w) // scale, int(y - row * cell_h) // scale
    if gx >= 5 or gy >= 7:
        return (0, 0, 0)
    if FONT.get(line[col], FONT[" "])[gy * 5 + gx] == "1":
        shade = 1.0 - 0.35 * gy / 6
        return tuple(c * shade for c in colour)
    return (0, 0, 0)


CREDITS = ["RV3", "", "CODE + DESIGN", "THE RV3 TEAM", "", "MUSIC: MADE BY SCRIPT", "",
           "THANKS FOR WATCHING"]


def credits(x, y):
    warm = (255, 210, 150) if y < 40 else (170, 215, 255)
    return text_pixel(x, y - 12, CREDITS, 3, warm, line_gap=3, centre_width=512)


def glow(x, y, size=64):
    """A soft particle dot: a white core fading through cyan to black."""
    c = (size - 1) / 2
    d = math.hypot(x - c, y - c) / c
    i = max(0.0, 1.0 - d) ** 1.8
    return (200 * i ** 1.6, 235 * i ** 1.1, 255 * i ** 0.8)


def plasma(x, y, size=256):
    """A tiling plasma from indigo over cyan to magenta, never black."""
    u, v = x / size * 2 * math.pi, y / size * 2 * math.pi
    p = math.sin(u * 2) + math.sin(v * 3 + u) + math.sin(2 * u + v) * 0.8
    t = (p + 2.8) / 5.6
    r = 40 + 200 * max(0.0, math.sin(t * math.pi * 1.6 - 0.9)) ** 2
    g = 30 + 170 * max(0.0, math.sin(t * math.pi * 1.3 - 0.3)) ** 2
    b = 90 + 165 * (0.5 + 0.5 * math.sin(t * math.pi * 2.0 + 1.0))
    return (r, g, b)


def frame(x, y, w=640, h=480):
    """Viewfinder corners, a dim scan-line edge and small tick marks; black between."""
    m = 28
    arm = 70
    thick = 3
    for cx, cy, sx, sy in ((m, m, 1, 1), (w - 1 - m, m, -1, 1), (m, h - 1 - m, 1, -1), (w - 1 - m, h - 1 - m, -1, -1)):
        dx, dy = (x - cx) * sx, (y - cy) * sy
        if (0 <= dx < arm and 0 <= dy < thick) or (0 <= dy < arm and 0 <= dx < thick):
            return (230, 240, 255)
    # Tick marks along the top and bottom edges.
    if (abs(y - m) < 2 or abs(y - (h - 1 - m)) < 2) and (x - w // 2) % 40 == 0 and abs(x - w // 2) < 200:
        return (150, 200, 255)
    # A faint edge of scan lines: only near the border, every other line.
    edge = min(x, y, w - 1 - x, h - 1 - y)
    if edge < 14 and y % 2 == 0:
        k = 1.0 - edge / 14.0
        return (20 + 40 * k, 40 + 80 * k, 70 + 120 * k)
    return (0, 0, 0)


def lattice(x, y, size=128):
    """Bright bars every 16 texels with black holes between (cut away by the alpha test)."""
    cell = size // 8
    gx, gy = x % cell, y % cell
    if gx < 3 or gy < 3:
        k = 0.6 + 0.4 * math.sin((x + y) / size * 2 * math.pi)
        return (80 + 170 * k, 140 + 100 * k, 255)
    return (0, 0, 0)


TEXTURES = [
    (logo, 512, 128),
    (credits, 512, 256),
    (glow, 64, 64),
    (plasma, 256, 256),
    (frame, 640, 480),
    (lattice, 128, 128),
]


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "data"
    os.makedirs(out, exist_ok=True)
    for n, (fn, w, h) in enumerate(TEXTURES):
        path = os.path.join(out, "texture%d.bmp" % n)
        write_bmp(path, w, h, fn)
        print(path)


if __name__ == "__main__":
    main()
