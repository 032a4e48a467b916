#!/usr/bin/env python3
"""Compares the pictures of two programs' output: two PNG files, or two video
files (decoded with the ffmpeg tool, every frame). Prints the mean absolute
difference of each channel (0-255) and exits 1 when a channel's mean
difference exceeds the limit, or the sizes or frame counts differ.
    compare_pictures.py A B [--limit L]
Only the standard library and, for videos, the ffmpeg tool."""
import argparse
import subprocess
import sys
import zlib


def read_png(path):
    """Width, height and RGB bytes of an 8-bit RGB or RGBA PNG."""
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", f"{path}: not a PNG"
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length = int.from_bytes(data[pos:pos + 4], "big")
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height = int.from_bytes(body[:4], "big"), int.from_bytes(body[4:8], "big")
            depth, colour = body[8], body[9]
            assert depth == 8 and colour in (2, 6), f"{path}: only 8-bit RGB or RGBA"
            step = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * step
    out, prev = bytearray(), bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - step] if x >= step else 0
            b = prev[x]
            c = prev[x - step] if x >= step else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        prev = line
        out += line if step == 3 else bytes(v for i, v in enumerate(line) if i % 4 != 3)
    return width, height, [bytes(out)]


def read_video(path):
    """Width, height and the RGB bytes of every frame, through ffmpeg."""
    probe = subprocess.run(["ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                            "stream=width,height", "-of", "csv=p=0", path],
                           check=True, capture_output=True, text=True).stdout.split(",")
    width, height = int(probe[0]), int(probe[1])
    raw = subprocess.run(["ffmpeg", "-v", "error", "-i", path, "-f", "rawvideo", "-pix_fmt", "rgb24", "-"],
                         check=True, capture_output=True).stdout
    size = width * height * 3
    return width, height, [raw[i:i + size] for i in range(0, len(raw), size)]


def read(path):
    return read_png(path) if path.lower().endswith(".png") else read_video(path)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("a")
    parser.add_argument("b")
    parser.add_argument("--limit", type=float, default=3.0)
    args = parser.parse_args()
    wa, ha, fa = read(args.a)
    wb, hb, fb = read(args.b)
    if (wa, ha, len(fa)) != (wb, hb, len(fb)):
        print(f"differ: {args.a} is {wa}x{ha}, {len(fa)} frames; {args.b} is {wb}x{hb}, {len(fb)} frames")
        return 1
    sums, count = [0, 0, 0], 0
    for x, y in zip(fa, fb):
        for ch in range(3):
            sums[ch] += sum(abs(p - q) for p, q in zip(x[ch::3], y[ch::3]))
        count += len(x) // 3
    means = [s / count for s in sums]
    print(f"{args.b}: mean difference per channel R {means[0]:.2f} G {means[1]:.2f} B {means[2]:.2f}"
          f" over {len(fa)} frame(s) of {wa}x{ha} (limit {args.limit})")
    return 0 if max(means) <= args.limit else 1


if __name__ == "__main__":
    sys.exit(main())
