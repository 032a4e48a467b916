#!/usr/bin/env python3
"""Makes the bundled show's textures: data/texture0.bmp .. data/texture5.bmp.

24-bit uncompressed BMP files, 128x128 or 256x256. The engine loads them with
opaque black as the colour key, so pure black (0, 0, 0) is transparent and the
pictures that should cover their whole square never use it.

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


def glow(x, y, size=128):
    """A soft particle dot: bright white-orange core fading to black."""
    c = (size - 1) / 2
    d = math.hypot(x - c, y - c) / c
    i = max(0.0, 1.0 - d) ** 2.2
    return (255 * i, 220 * i ** 1.2, 160 * i ** 1.6)


def logo(x, y, size=256):
    """A logo-like emblem: a triangle inside a ring, with rays, on black."""
    c = (size - 1) / 2
    dx, dy = (x - c) / c, (y - c) / c
    r = math.hypot(dx, dy)
    a = math.atan2(dy, dx)
    out = (0, 0, 0)
    if 0.78 < r < 0.9:
        out = (250, 200, 120)
    elif r <= 0.78:
        # an upward triangle: inside all three edges
        edges = [math.cos(a - (k * 2 * math.pi / 3 + math.pi / 2)) * r for k in range(3)]
        if max(edges) < 0.42 and min(edges) > -0.62:
            shade = 0.6 + 0.4 * (1 - r)
            out = (255 * shade, 120 * shade, 60 * shade)
        elif math.sin(a * 12) > 0.8 and r > 0.5:
            out = (90, 60, 140)
    return out


def plasma(x, y, size=256):
    """A gradient plasma covering the whole square (never pure black)."""
    u, v = x / size * 2 * math.pi, y / size * 2 * math.pi
    p = math.sin(u * 2) + math.sin(v * 3 + u) + math.sin(math.hypot(u - 3, v - 3) * 2)
    t = (p + 3) / 6
    return (40 + 215 * t, 20 + 180 * (0.5 + 0.5 * math.sin(t * math.pi * 3)), 60 + 195 * (1 - t))


def checker(x, y, size=128):
    """A checker board of warm and cool squares, with a thin grid."""
    cell = size // 8
    if x % cell == 0 or y % cell == 0:
        return (30, 30, 30)
    if ((x // cell) + (y // cell)) % 2:
        return (235, 190, 140)
    return (70, 90, 160)


def stripes(x, y, size=128):
    """Diagonal stripes fading in and out; the gaps are black (transparent)."""
    s = math.sin((x + y) / size * 2 * math.pi * 4)
    if s < 0:
        return (0, 0, 0)
    return (120 + 135 * s, 220 * s, 255 * s ** 0.5)


def ring(x, y, size=128):
    """A glowing ring on black."""
    c = (size - 1) / 2
    d = math.hypot(x - c, y - c) / c
    i = max(0.0, 1.0 - abs(d - 0.7) / 0.18) ** 1.5
    return (120 * i, 200 * i, 255 * i)


TEXTURES = [
    (glow, 128),
    (logo, 256),
    (plasma, 256),
    (checker, 128),
    (stripes, 128),
    (ring, 128),
]


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "data"
    os.makedirs(out, exist_ok=True)
    for n, (fn, size) in enumerate(TEXTURES):
        path = os.path.join(out, "texture%d.bmp" % n)
        write_bmp(path, size, size, lambda x, y, fn=fn, size=size: fn(x, y, size))
        print(path)


if __name__ == "__main__":
    main()
