#!/usr/bin/env python3
"""Draws the program's icon, a generic window, at 16 and 32 pixels, and at
192 and 512 for the web page's manifest.

Writes icon-16.png, icon-32.png, icon-192.png and icon-512.png (RGBA) and
glyphwise.ico, which holds the two small images for Windows builds. Only the standard library is used:

    python3 assets/make_icons.py assets
"""

import os
import struct
import sys
import zlib

FRAME = (52, 58, 70, 255)
TITLE = (47, 98, 178, 255)
TITLE_LIGHT = (96, 142, 214, 255)
CLIENT = (250, 250, 250, 255)
BUTTON = (222, 226, 232, 255)
CLOSE = (214, 72, 64, 255)
SHADOW = (0, 0, 0, 60)
CLEAR = (0, 0, 0, 0)


def window(size):
    """A window with a frame, a title bar with a close box and a white client
    area holding two rows of buttons, with a soft shadow below and right."""
    s = size / 32.0
    px = [[CLEAR] * size for _ in range(size)]

    def fill(x0, y0, x1, y1, colour):
        for y in range(max(0, round(y0 * s)), min(size, round(y1 * s))):
            for x in range(max(0, round(x0 * s)), min(size, round(x1 * s))):
                px[y][x] = colour

    fill(2, 3, 32, 32, SHADOW)
    fill(0, 1, 30, 30, FRAME)
    fill(1, 2, 29, 9, TITLE)
    fill(1, 2, 29, 4, TITLE_LIGHT)
    fill(24, 4, 28, 8, CLOSE)
    fill(1, 9, 29, 29, CLIENT)
    for row in (12, 19):
        for column in (4, 11, 18):
            fill(column, row, column + 5, row + 5, BUTTON)
    return px


def png(px):
    size = len(px)
    raw = b"".join(b"\x00" + b"".join(bytes(p) for p in row) for row in px)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def ico(images):
    """An ICO file whose entries are PNG images, as Windows Vista and later read."""
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = len(header) + 16 * len(images)
    entries, data = b"", b""
    for size, image in images:
        entries += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(image), offset + len(data))
        data += image
    return header + entries + data


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "."
    images = [(size, png(window(size))) for size in (16, 32)]
    for size, image in images + [(size, png(window(size))) for size in (192, 512)]:
        with open(os.path.join(folder, f"icon-{size}.png"), "wb") as f:
            f.write(image)
    with open(os.path.join(folder, "glyphwise.ico"), "wb") as f:
        f.write(ico(images))


if __name__ == "__main__":
    main()
