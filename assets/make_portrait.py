#!/usr/bin/env python3
"""Renders the professor's portrait and writes it as professor.gif.

The picture is a greyscale head-and-shoulders portrait, 206 x 206 pixels, lit
from the upper left: a shaded head with grey hair, spectacles and a moustache,
a shirt collar and a dark jacket, on a soft studio background. It is written as
a GIF87a file with a 256-entry grey colour table (entry i is grey i), a single
image and no extension blocks. Only the standard library is used, and the
output is the same on every run:

    python3 assets/make_portrait.py assets/professor.gif
"""

import math
import random
import struct
import sys

SIZE = 206
LIGHT = (-0.55, -0.6, 0.58)  # from the upper left, towards the viewer


def normalised(v):
    length = math.sqrt(sum(c * c for c in v))
    return tuple(c / length for c in v)


LIGHT = normalised(LIGHT)


def lambert(nx, ny, nz, ambient=0.28):
    return ambient + (1.0 - ambient) * max(0.0, nx * LIGHT[0] + ny * LIGHT[1] + nz * LIGHT[2])


def ellipsoid(x, y, cx, cy, rx, ry):
    """The normal of an ellipsoid's front at (x, y), or None outside it."""
    dx, dy = (x - cx) / rx, (y - cy) / ry
    d = dx * dx + dy * dy
    if d >= 1.0:
        return None
    return dx, dy, math.sqrt(1.0 - d)


def smooth(edge0, edge1, t):
    t = min(1.0, max(0.0, (t - edge0) / (edge1 - edge0)))
    return t * t * (3.0 - 2.0 * t)


def background(x, y):
    u, v = x / SIZE, y / SIZE
    vignette = math.hypot(u - 0.35, v - 0.3)
    return 205 - 95 * vignette


def jacket(x, y):
    """The shoulders and jacket, with the shirt collar in the middle."""
    top = 141 + 0.0058 * (x - 103) ** 2  # shoulders slope down from the neck
    if y < top:
        return None
    half = (x - 103) / 100.0
    nz = math.sqrt(max(0.05, 1.0 - min(0.95, half * half)))
    shade = lambert(half, -0.35, nz, 0.35)
    grey = 95 * shade + 20
    # Lapels: lighter edges of a V opening towards the chin.
    v_half = max(0.0, (y - 141) * 0.42)
    if abs(x - 103) < v_half + 5 and y > 143:
        if abs(x - 103) < v_half - 6 or y < 150:
            shirt = 215 * lambert(half * 0.5, -0.2, 0.95, 0.55)
            if abs(x - 103) < 5 + (y - 155) * 0.08 and y > 158:  # the tie
                return 55 * lambert(half, -0.1, 0.9, 0.4) + 20
            return shirt
        return grey + 35  # the lapel's fold catches the light
    return grey


def neck(x, y):
    if 84 <= x <= 122 and 112 <= y <= 165:
        half = (x - 103) / 19.0
        shade = lambert(half, 0.1, math.sqrt(max(0.0, 1 - half * half)), 0.3)
        # The chin casts its shadow down the neck.
        shadow = 0.55 + 0.45 * smooth(128, 150, y)
        return 175 * shade * shadow
    return None


def head(x, y):
    n = ellipsoid(x, y, 103, 84, 37, 49)
    if n is None:
        # The ears, slightly behind the head.
        for cx in (65, 141):
            e = ellipsoid(x, y, cx, 88, 7, 13)
            if e is not None:
                return 150 * lambert(*e)
        return None
    nx, ny, nz = n
    skin = 200 * lambert(nx, ny, nz)

    # Hair: grey, thinning on top, fuller at the sides, with fine strands.
    hairline = 52 + 10 * math.cos((x - 103) / 37 * math.pi / 2)
    if y < hairline or (abs(x - 103) > 30 and y < 92):
        strands = 12 * math.sin(x * 1.7 + y * 0.35) * math.sin(y * 0.9)
        return 150 * lambert(nx, ny, nz, 0.4) + strands + 25

    # Eye sockets are shaded, the eyes dark, the brows heavy.
    for ex in (88, 118):
        socket = math.hypot((x - ex) / 11.0, (y - 83) / 8.0)
        if socket < 1.0:
            skin *= 0.78 + 0.22 * socket
        if ellipsoid(x, y, ex, 84, 5.5, 2.8) is not None:
            return 35 if math.hypot(x - ex, y - 84) > 1.2 else 210  # pupil and glint
        if abs(y - (74 - 0.04 * (x - ex) ** 2)) < 2.2 and abs(x - ex) < 10:
            return 95
        ring = math.hypot(x - ex, (y - 84) * 1.15)
        if 10.5 < ring < 12.3:  # spectacle rims
            return 40
    if 78 <= y <= 84 and 99 <= x <= 107 and abs(y - 81) < 1.1:  # the bridge
        return 40

    # Nose: a ridge catching the light with a shadow to its right.
    if 84 < y < 104:
        ridge = x - 103
        if 0 < ridge < 5:
            skin *= 0.72 + 0.05 * ridge
        elif -3 < ridge <= 0:
            skin = min(255, skin * 1.12)
    if 100 < y < 106 and (ellipsoid(x, y, 99, 103, 2.5, 1.6) or ellipsoid(x, y, 107, 103, 2.5, 1.6)):
        skin *= 0.45

    # A grey moustache and the mouth below it.
    if 106 < y < 114 and abs(x - 103) < 15 - (y - 106) * 0.8:
        return 135 + 10 * math.sin(x * 2.1)
    if abs(y - (118 + 0.012 * (x - 103) ** 2)) < 1.3 and abs(x - 103) < 11:
        return 85
    # The chin's underside turns away from the light.
    skin *= 1.0 - 0.35 * smooth(118, 133, y)
    return skin


def render():
    grain = random.Random(206)
    pixels = bytearray()
    for y in range(SIZE):
        for x in range(SIZE):
            value = None
            for layer in (head, jacket, neck):
                value = layer(x, y)
                if value is not None:
                    break
            if value is None:
                value = background(x, y)
            value += grain.gauss(0, 2.5)
            pixels.append(int(min(255, max(0, round(value)))))
    return bytes(pixels)


def lzw(pixels, min_code_size=8):
    """GIF's variable-width LZW, packed least significant bit first."""
    clear, end = 1 << min_code_size, (1 << min_code_size) + 1
    out, bits, nbits = bytearray(), 0, 0

    def emit(code, width):
        nonlocal bits, nbits
        bits |= code << nbits
        nbits += width
        while nbits >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8

    def fresh():
        return {bytes([i]): i for i in range(clear)}

    table, width, next_code = fresh(), min_code_size + 1, end + 1
    emit(clear, width)
    prefix = b""
    for p in pixels:
        candidate = prefix + bytes([p])
        if candidate in table:
            prefix = candidate
            continue
        emit(table[prefix], width)
        if next_code < 4096:
            table[candidate] = next_code
            next_code += 1
            if next_code > (1 << width) and width < 12:
                width += 1
        else:
            emit(clear, width)
            table, width, next_code = fresh(), min_code_size + 1, end + 1
        prefix = bytes([p])
    emit(table[prefix], width)
    emit(end, width)
    if nbits:
        out.append(bits & 0xFF)
    return bytes(out)


def gif87a(pixels):
    header = b"GIF87a" + struct.pack("<HHBBB", SIZE, SIZE, 0xF7, 0, 0)
    palette = b"".join(bytes((i, i, i)) for i in range(256))
    descriptor = b"," + struct.pack("<HHHHB", 0, 0, SIZE, SIZE, 0)
    data = lzw(pixels)
    blocks = b"".join(bytes([len(data[i:i + 255])]) + data[i:i + 255] for i in range(0, len(data), 255))
    return header + palette + descriptor + bytes([8]) + blocks + b"\x00;"


def main():
    target = sys.argv[1] if len(sys.argv) > 1 else "professor.gif"
    with open(target, "wb") as f:
        f.write(gif87a(render()))


if __name__ == "__main__":
    main()
