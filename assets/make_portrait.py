#!/usr/bin/env python3
"""Renders the professor's portrait as professor.gif, professor@2x.gif and professor@3x.gif.

The picture is a greyscale head-and-shoulders portrait of an old scholar: white
hair combed back, a trimmed white beard and moustache, round spectacles, a
closed-mouth smile, a tweed jacket over a white shirt and a dark tie. It is
lit softly from the upper left against a plain background that darkens towards
the edges.

Every shape is a soft-edged field over the picture, shaded from a height field
through its surface normals, and the whole portrait is rendered once at six
samples a pixel. Averaging those samples gives the 206 x 206 picture and its
2x and 3x renderings (412 and 618 pixels square), which are the same portrait
at more pixels. Each is written as a GIF87a file with a 256-entry grey colour
table (entry i is grey i), a single image and no extension blocks. The output
is the same on every run:

    python3 assets/make_portrait.py assets

Needs NumPy (Debian's python3-numpy).
"""

import os
import struct
import sys

import numpy as np

SIZE = 206  # the picture's side at 1x; all lengths below are in its pixels
SAMPLES = 6  # samples a pixel at 1x: 3 at 2x, 2 at 3x
SCALES = (1, 2, 3)
CX = 103.0  # the face's middle line

LIGHT = np.array([-0.7, -0.45, 0.56])
LIGHT = LIGHT / np.linalg.norm(LIGHT)


class Canvas:
    """The sample grid, with the fields every layer is built from."""

    def __init__(self, samples):
        self.samples = samples
        n = SIZE * samples
        centres = (np.arange(n) + 0.5) / samples
        self.x, self.y = np.meshgrid(centres, centres)
        self.dx = self.x - CX
        self.ax = np.abs(self.dx)

    def cover(self, distance, soft=0.35):
        """Coverage from a signed distance (negative inside), soft over about `soft` pixels."""
        soft = max(soft, 1.0 / self.samples)
        return smoothstep(soft, -soft, distance)

    def blur(self, field, sigma):
        """A Gaussian-like blur (three box passes) of `sigma` pixels."""
        radius = max(1, int(round(sigma * self.samples * 0.87)))
        out = field
        for axis in (0, 1):
            for _ in range(3):
                out = box(out, radius, axis)
        return out

    def shift(self, field, dx, dy):
        """The field moved right by dx and down by dy pixels, edges repeated."""
        sx, sy = int(round(dx * self.samples)), int(round(dy * self.samples))
        out = np.roll(field, (sy, sx), axis=(0, 1))
        if sy > 0:
            out[:sy, :] = out[sy:sy + 1, :]
        elif sy < 0:
            out[sy:, :] = out[sy - 1:sy, :]
        if sx > 0:
            out[:, :sx] = out[:, sx:sx + 1]
        elif sx < 0:
            out[:, sx:] = out[:, sx - 1:sx]
        return out

    def normals(self, height):
        """Unit surface normals of a height field given in pixels."""
        gy, gx = np.gradient(height, 1.0 / self.samples)
        length = np.sqrt(gx * gx + gy * gy + 1.0)
        return -gx / length, -gy / length, 1.0 / length


def box(field, radius, axis):
    padded = np.concatenate(
        [np.repeat(np.take(field, [0], axis), radius + 1, axis), field,
         np.repeat(np.take(field, [-1], axis), radius, axis)], axis)
    total = np.cumsum(padded, axis)
    n = field.shape[axis]
    upper = np.take(total, np.arange(2 * radius + 1, 2 * radius + 1 + n), axis)
    lower = np.take(total, np.arange(0, n), axis)
    return (upper - lower) / (2 * radius + 1)


def smoothstep(edge0, edge1, t):
    t = np.clip((t - edge0) / (edge1 - edge0), 0.0, 1.0)
    return t * t * (3.0 - 2.0 * t)


def gauss(d2):
    return np.exp(-0.5 * d2)


def ellipse(c, cx, cy, rx, ry):
    """An approximate signed distance to an ellipse, in pixels."""
    r = np.sqrt(((c.x - cx) / rx) ** 2 + ((c.y - cy) / ry) ** 2)
    return (r - 1.0) * min(rx, ry)


def segment(c, x0, y0, x1, y1):
    """The distance to a line segment."""
    px, py = c.x - x0, c.y - y0
    vx, vy = x1 - x0, y1 - y0
    t = np.clip((px * vx + py * vy) / (vx * vx + vy * vy), 0.0, 1.0)
    return np.hypot(px - t * vx, py - t * vy)


class Noise:
    """Smooth value noise on an integer lattice, the same on every run."""

    def __init__(self, seed, period=512):
        self.period = period
        self.table = np.random.default_rng(seed).random((period, period))

    def __call__(self, u, v):
        iu, iv = np.floor(u), np.floor(v)
        fu, fv = u - iu, v - iv
        fu, fv = fu * fu * (3 - 2 * fu), fv * fv * (3 - 2 * fv)
        p = self.period
        i0, j0 = iu.astype(np.int64) % p, iv.astype(np.int64) % p
        i1, j1 = (i0 + 1) % p, (j0 + 1) % p
        t = self.table
        top = t[j0, i0] * (1 - fu) + t[j0, i1] * fu
        bottom = t[j1, i0] * (1 - fu) + t[j1, i1] * fu
        return top * (1 - fv) + bottom * fv  # 0..1


def lambert(nx, ny, nz, wrap=0.35):
    """Diffuse light wrapped a little round the shadow side, as from a large soft window."""
    d = nx * LIGHT[0] + ny * LIGHT[1] + nz * LIGHT[2]
    return np.clip((d + wrap) / (1 + wrap), 0.0, 1.0)


def strands(c, noise, centre, across, along, seed=0.0):
    """Hair running away from `centre`, in locks of fine strands.

    Returns (strands, locks): fine bright strands with dark gaps, and the broad locks they
    lie in, both 0..1. `across` is the strand spacing in pixels at 50 pixels from the centre,
    `along` how far a strand runs before it changes.
    """
    ox, oy = centre
    angle = np.arctan2(c.x - ox, c.y - oy)
    r = np.hypot(c.x - ox, c.y - oy)
    # A slow wave across the strands makes them curve together, as combed hair does.
    u = (angle * 50.0 / across + 6.0 * noise(r / 30.0 + seed, angle * 2.0 + seed)
         + 2.5 * noise(r / 9.0 + seed, angle * 6.0 + seed))
    fine = noise(u, r / along + seed)
    finer = noise(u * 2.3 + 40.0, r / (along * 0.7) + seed)
    locks = noise(u / 7.0 + 100.0, r / (along * 3.0) + seed)
    return np.clip(0.55 * fine + 0.45 * finer, 0.0, 1.0), locks


# -- the layers, back to front ---------------------------------------------------------------


def background(c):
    r = np.hypot((c.x - 88.0) / 150.0, (c.y - 70.0) / 165.0)
    return 172.0 - 120.0 * r ** 1.6


def jacket(c, noise):
    """The tweed jacket with its lapels and breast pocket; returns (value, coverage, opening)."""
    top = np.interp(c.ax, [0, 20, 30, 45, 65, 85, 100, 112], [139, 141, 146, 153, 160, 169, 181, 196])
    cover = c.cover(top - c.y, 0.5)
    below = np.clip(c.y - top, 0, None)
    height = 38.0 * np.sqrt(np.clip(1 - (c.dx / 118.0) ** 2, 0, 1)) + 9.0 * (1 - np.exp(-below / 9.0))

    # The lapels stand a little proud of the jacket and roll at their edges.
    inner = 21.0 - 0.17 * (c.y - 140.0)
    outer = np.interp(c.y, [136, 150, 163, 164.5, 167, 206], [30, 37, 42, 35.5, 38, 28])
    lapel = c.cover(inner - c.ax, 0.4) * c.cover(c.ax - outer, 0.4)
    height = height + 2.2 * lapel * smoothstep(inner, inner + 4, c.ax)
    # The sleeves are set in at the shoulders, and the arms fall away at the sides.
    height = height - 4.0 * smoothstep(72, 100, c.ax)
    nx, ny, nz = c.normals(c.blur(height, 0.8))
    light = lambert(nx, ny, nz, 0.3)
    seam = np.abs(c.ax - (70.0 + 0.12 * (c.y - 160.0)))
    light = light * (1 - 0.18 * gauss((seam / 1.1) ** 2) * (c.y > 158))

    # Herringbone tweed: columns of diagonal twill, alternately slanted, with flecks.
    column = np.floor(c.x / 2.6)
    slant = np.where(column % 2 == 0, 1.0, -1.0)
    twill = 0.5 + 0.5 * np.sin(2 * np.pi * (c.y + slant * c.x) / 1.3)
    flecks = noise(c.x * 1.7, c.y * 1.7)
    albedo = 0.30 + 0.07 * twill + 0.09 * (flecks - 0.5) + 0.05 * (noise(c.x / 9, c.y / 9) - 0.5)
    albedo = albedo + 0.03 * lapel

    # The lapel's edge shades the jacket beneath it.
    edge = gauss(((c.ax - outer - 1.3) / 1.3) ** 2) * smoothstep(139, 145, c.y)
    light = light * (1 - 0.25 * edge)
    light = light + 0.12 * gauss(((c.ax - outer + 0.9) / 0.9) ** 2) * lapel * (c.dx < 0)
    value = 255 * albedo * (0.2 + 1.0 * light)

    # The breast pocket on his left, a folded handkerchief showing above its welt.
    welt_y = 184.0 - 0.08 * (c.dx - 46.0)
    welt = c.cover(np.abs(c.y - welt_y - 1.2) - 1.2, 0.35) * c.cover(np.abs(c.dx - 46.0) - 9.0, 0.35)
    value = value * (1 - 0.35 * gauss(((c.y - welt_y - 2.6) / 0.6) ** 2) * c.cover(np.abs(c.dx - 46.0) - 9.0, 0.4))
    value = value * (1 + 0.12 * welt)
    tip = triangle(c, (CX + 38.5, 184.6), (CX + 51.5, 183.6), (CX + 44.0, 177.0))
    kerchief = 0.9 * c.cover(tip, 0.6) * c.cover(c.y - welt_y, 0.4)
    fold = np.clip(1 - np.abs(c.dx - 44.0) / 6.0, 0, 1)
    kerchief_value = 255 * (0.48 + 0.16 * fold) * (1 - 0.3 * smoothstep(177, 184, c.y))
    value = value * (1 - kerchief) + kerchief_value * kerchief
    return value, cover, inner


def shirt_and_tie(c, inner):
    """The shirt front, its collar and the tie, seen in the jacket's opening."""
    cover = c.cover(c.ax - inner - 0.6, 0.4) * c.cover(134 - c.y, 0.5)
    # The collar points lie on the shirt front; their edges throw a soft shadow.
    collar = c.cover(collar_points(c), 0.35)
    collar_shadow = c.shift(c.blur(collar, 0.9), 0.6, 1.3) * (1 - collar)
    light = 0.86 - 0.18 * smoothstep(0, 20, c.ax) + 0.1 * (1 - smoothstep(-14, 6, c.dx))
    shirt = 250 * light * (1 - 0.3 * collar_shadow) * (1 - 0.25 * smoothstep(inner - 6, inner, c.ax))

    # The tie: a knot under the collar and a blade widening downwards, with faint stripes.
    half = np.where(c.y < 150, 5.0 - 0.18 * (c.y - 138), 3.5 + 0.09 * (c.y - 150))
    tie = c.cover(c.ax - half, 0.35) * c.cover(137.5 - c.y, 0.4)
    stripes = 0.5 + 0.5 * np.sin(2 * np.pi * (c.y - 0.9 * c.x) / 4.2)
    round_tie = np.sqrt(np.clip(1 - (c.dx / (half + 1.0)) ** 2, 0, 1))
    knot_dimple = 1 - 0.4 * gauss((c.dx / 1.2) ** 2 + ((c.y - 151.5) / 1.5) ** 2)
    tie_value = (255 * (0.17 + 0.07 * stripes) * (0.45 + 0.6 * round_tie)
                 * (1 + 0.25 * (c.dx < 0)) * knot_dimple)
    tie_value = tie_value * (1 - 0.3 * smoothstep(149.5, 151, c.y) * smoothstep(153, 151, c.y))
    value = shirt * (1 - tie) + tie_value * tie
    return value, cover


def collar_points(c):
    """Signed distance to the two collar points (triangles either side of the knot)."""
    distances = []
    for side in (-1, 1):
        # The corners of one collar point: at the neck, its outer corner and its tip.
        a = (CX + side * 4.0, 136.0)
        b = (CX + side * 22.0, 137.0)
        t = (CX + side * 15.0, 160.0)
        distances.append(triangle(c, a, b, t))
    return np.minimum(*distances)


def triangle(c, a, b, t):
    """Signed distance to a triangle: inside where the point is on one side of all three edges."""
    corners = [a, b, t]
    distance = np.full(c.x.shape, np.inf)
    sides = []
    for i in range(3):
        (x0, y0), (x1, y1) = corners[i], corners[(i + 1) % 3]
        distance = np.minimum(distance, segment(c, x0, y0, x1, y1))
        sides.append((x1 - x0) * (c.y - y0) - (y1 - y0) * (c.x - x0) > 0)
    inside = (sides[0] == sides[1]) & (sides[1] == sides[2])
    return np.where(inside, -distance, distance)


def face_height(c):
    """The head as a height field: skull, brow, sockets, nose, cheeks and lips."""
    ry = 50.0
    cy = 74.0
    rx = 35.0 * (1 - 0.2 * smoothstep(74, 126, c.y))
    r2 = (c.dx / rx) ** 2 + ((c.y - cy) / ry) ** 2
    head = c.cover((np.sqrt(r2) - 1) * 34, 0.4)
    # Flatter at the front than a ball, turning away more steeply at the sides.
    h = 30.0 * np.clip(1 - r2 ** 1.6, 0.02, 1) ** 0.35

    eye_y = 77.0
    for side in (-1, 1):
        ex = CX + side * 16.0
        ddx = c.x - ex
        h -= 4.0 * gauss((ddx / 6.5) ** 2 + ((c.y - eye_y) / 4.5) ** 2)  # socket
        h += 2.6 * gauss((ddx / 4.6) ** 2 + ((c.y - eye_y - 0.3) / 3.2) ** 2)  # eyeball
        h += 0.7 * gauss((ddx / 5.0) ** 2 + ((c.y - 82.2) / 1.3) ** 2)  # a soft bag under the eye
        h += 3.8 * gauss(((c.x - (CX + side * 20.5)) / 7.5) ** 2 + ((c.y - 90.5) / 5.5) ** 2)  # cheek
        h -= 1.8 * gauss(((c.x - (CX + side * 30.5)) / 4.5) ** 2 + ((c.y - 67.0) / 7.0) ** 2)  # temple
        # The fold from the nose to the corner of the smiling mouth.
        fold = np.hypot(c.x - (CX + side * 17.0), c.y - 112.0) - 15.5
        h -= 0.9 * gauss((fold / 1.4) ** 2) * smoothstep(0, 1, side * c.dx / 7.0) * (c.y < 108)
    h += 3.0 * gauss(((c.y - 70.0 + 0.006 * c.dx ** 2) / 3.0) ** 2) * smoothstep(31, 18, c.ax)  # brow

    # The nose: a ridge from between the eyes to a rounded tip with its wings.
    ridge = smoothstep(71, 94, c.y) * (c.y < 97)
    width = 2.3 + 1.2 * smoothstep(74, 95, c.y)
    h += 6.0 * ridge * gauss((c.dx / width) ** 2)
    h += 4.0 * gauss((c.dx / 3.6) ** 2 + ((c.y - 93.5) / 3.2) ** 2)
    for side in (-1, 1):
        h += 2.4 * gauss(((c.x - (CX + side * 5.2)) / 2.2) ** 2 + ((c.y - 95.8) / 2.0) ** 2)
    h -= 0.4 * gauss((c.dx / 5.0) ** 2 + ((c.y - 98.6) / 1.2) ** 2)  # under the nose

    # Forehead lines, following the brow's curve.
    lines = smoothstep(47, 51, c.y) * smoothstep(65, 61, c.y) * smoothstep(26, 12, c.ax)
    h += 0.2 * lines * np.sin(2 * np.pi * (c.y + 0.005 * c.dx ** 2 - 50.0) / 4.6)
    return h, head


def mouth_line(c):
    """The closed mouth: it dips in the middle and its corners turn up."""
    return 108.3 - 2.6 * (c.dx / 10.0) ** 2


def face(c, noise):
    """The face, ears and neck; returns (value, coverage)."""
    h, head = face_height(c)
    mouth = mouth_line(c)
    lips = smoothstep(9.5, 7.0, c.ax)
    lower_lip = smoothstep(mouth, mouth + 1.0, c.y) * smoothstep(mouth + 3.8, mouth + 2.0, c.y) * lips
    h += 0.8 * lower_lip * np.sqrt(np.clip(1 - (c.dx / 10.5) ** 2, 0, 1))
    h -= 0.5 * gauss(((c.y - mouth - 5.0) / 1.3) ** 2) * smoothstep(11, 4, c.ax)  # under the lip
    h = c.blur(h, 0.8)

    nx, ny, nz = c.normals(h)
    # Light scatters a little under skin, which softens every turn of the shading.
    light = c.blur(lambert(nx, ny, nz), 0.7)
    # Light that bounces into the hollows is less: darken where the surface lies below its
    # surroundings.
    hollow = np.clip(c.blur(h, 3.0) - h, 0, None)
    light *= 1 - np.clip(hollow * 0.12, 0, 0.5)
    # A little sheen on the forehead, the nose and the cheeks.
    hx, hy, hz = LIGHT[0], LIGHT[1], LIGHT[2] + 1
    hn = np.sqrt(hx * hx + hy * hy + hz * hz)
    sheen = c.blur(np.clip((nx * hx + ny * hy + nz * hz) / hn, 0, 1) ** 8, 1.0)

    skin = 0.80 + 0.035 * (noise(c.x / 6, c.y / 6) - 0.5) + 0.02 * (noise(c.x * 1.3, c.y * 1.3) - 0.5)
    albedo = skin - 0.06 * lower_lip

    # The mouth's line, soft and dark, deepest at its middle.
    along = smoothstep(11.5, 7.0, c.ax)
    albedo *= 1 - 0.55 * along * gauss(((c.y - mouth - 0.2) / 0.55) ** 2)
    albedo *= 1 - 0.25 * smoothstep(13, 9, c.ax) * smoothstep(6, 9.5, c.ax) * gauss(
        ((c.y - mouth + 0.4) / 1.1) ** 2)  # the dimples at the corners

    # Nostrils, and the creases round the nose's wings.
    for side in (-1, 1):
        n = ((c.x - (CX + side * 3.1)) / 1.9) ** 2 + ((c.y - 97.4) / 0.9) ** 2
        albedo *= 1 - 0.25 * gauss(n)
        wing = np.hypot(c.x - (CX + side * 5.0), c.y - 96.0) - 2.8
        upper_outer = smoothstep(-0.5, 1.5, side * (c.x - (CX + side * 4.0))) * (c.y < 98.5)
        albedo *= 1 - 0.14 * gauss((wing / 0.55) ** 2) * upper_outer
    # The tip of the nose catches the light; the nose shades the cheek beside it.
    albedo += 0.05 * gauss(((c.x - 101.6) / 1.4) ** 2 + ((c.y - 92.6) / 1.4) ** 2)
    albedo *= 1 - 0.1 * gauss(((c.dx - 5.5) / 2.5) ** 2) * smoothstep(79, 86, c.y) * smoothstep(99, 94, c.y)

    albedo, extra = eyes(c, albedo, noise)
    value = 255 * albedo * (0.16 + 1.0 * light) + 255 * 0.035 * sheen + extra
    return value, head


def eyes(c, albedo, noise):
    """The eyes, narrowed a little by the smile, with their lids and laughter lines."""
    extra = np.zeros_like(albedo)
    eye_y = 77.0
    for side in (-1, 1):
        ex = CX + side * 16.0
        ddx = c.x - ex
        t = np.clip(ddx / 6.3, -1, 1)
        outer_t = side * t  # 1 at the outer corner
        upper = eye_y - 2.7 * (1 - t * t) ** 0.7 + 0.5 * outer_t
        lower = eye_y + 1.3 * (1 - t * t) ** 1.3 + 0.1 * outer_t
        opening = (c.cover(upper - c.y, 0.3) * c.cover(c.y - lower, 0.3)
                   * c.cover(np.abs(ddx) - 6.3, 0.3))
        # The white, shaded under the upper lid and into the corners.
        white = 0.62 * (1 - 0.45 * smoothstep(upper + 1.6, upper, c.y)) * (1 - 0.35 * np.abs(t) ** 2)
        ix, iy = ex + 0.3 * side * -1, eye_y - 0.4
        iris_r = np.hypot(c.x - ix, c.y - iy)
        iris = c.cover(iris_r - 2.9, 0.25)
        fibre = noise(np.arctan2(c.x - ix, c.y - iy) * 8, iris_r * 2)
        iris_value = 0.16 + 0.1 * fibre + 0.08 * smoothstep(1.0, 2.9, iris_r)
        iris_value = iris_value * (1 - 0.5 * smoothstep(upper + 1.5, upper, c.y))
        pupil = c.cover(iris_r - 1.25, 0.2)
        eye = white * (1 - iris) + iris * (iris_value * (1 - pupil) + 0.05 * pupil)
        albedo = albedo * (1 - opening) + eye * opening / 0.95
        # The catch-light of the window in each eye.
        glint = c.cover(np.hypot(c.x - (ix - 1.1), c.y - (iy - 1.0)) - 0.55, 0.25) * opening
        extra += 140 * glint

        # Lashes and lid edges: soft dark along the upper lid, lighter along the lower.
        albedo *= 1 - 0.5 * gauss(((c.y - upper + 0.2) / 0.45) ** 2) * smoothstep(7.2, 4.5, np.abs(ddx))
        albedo *= 1 - 0.18 * gauss(((c.y - lower - 0.4) / 0.5) ** 2) * smoothstep(6.8, 3.0, np.abs(ddx))
        # The fold of the upper lid and the crease under the eye.
        crease = eye_y - 4.2 * (1 - (np.clip(ddx / 8.0, -1, 1)) ** 2) ** 0.6 + 0.3 * outer_t
        albedo *= 1 - 0.2 * gauss(((c.y - crease) / 0.6) ** 2) * smoothstep(8.0, 5.0, np.abs(ddx))
        albedo *= 1 - 0.13 * gauss(((c.y - lower - 2.6 - 0.1 * ddx ** 2 / 8) / 0.6) ** 2) * smoothstep(
            6.5, 2.0, np.abs(ddx))
        # Laughter lines fanning from the outer corner.
        cx0, cy0 = ex + side * 7.2, eye_y + 0.2
        for angle in (-0.45, 0.05, 0.5):
            dxl, dyl = side * np.cos(angle), np.sin(angle)
            d = segment(c, cx0, cy0, cx0 + 4.5 * dxl, cy0 + 4.5 * dyl)
            albedo *= 1 - 0.14 * gauss((d / 0.35) ** 2)
    return albedo, extra


def ears(c):
    """The ears, seen nearly edge on: a rim that catches the light round a shaded hollow."""
    value = np.zeros_like(c.x)
    cover = np.zeros_like(c.x)
    for side in (-1, 1):
        ex, ey = CX + side * 35.5, 84.5
        rx = 5.0 * (1 + 0.18 * np.clip((ey - c.y) / 13.5, -1, 1))
        r = np.sqrt(((c.x - ex) / rx) ** 2 + ((c.y - ey) / 13.5) ** 2)
        inside = c.cover((r - 1) * 5.0, 0.4)
        rim = gauss(((r - 0.78) / 0.12) ** 2)
        hollow = gauss(((c.x - ex + side * 0.6) / 2.0) ** 2 + ((c.y - ey + 1.5) / 6.0) ** 2)
        h = 3.0 * np.sqrt(np.clip(1 - r * r, 0, 1)) + 1.2 * rim - 1.8 * hollow
        nx, ny, nz = c.normals(c.blur(h, 0.6))
        light = lambert(nx, ny, nz)
        # Where the ear meets the head it lies in the head's shade.
        root = smoothstep(2.5, -2.5, side * (c.x - ex))
        albedo = 0.74 * (1 - 0.25 * hollow) * (1 - 0.35 * root)
        shade = 255 * albedo * (0.18 + 0.9 * light) * (0.82 if side > 0 else 1.0)
        value = value + shade * inside
        cover = np.maximum(cover, inside)
    return value / np.maximum(cover, 1e-6), cover


def neck(c):
    cover = c.cover(c.ax - 18 - 0.1 * np.clip(c.y - 130, 0, None), 0.5) * c.cover(95 - c.y, 0.5)
    value = 95.0 - 30 * smoothstep(0, 23, c.dx) + 20 * smoothstep(0, -23, c.dx)
    return value, cover


def hair(c, noise):
    """White hair combed back, full at the sides above the ears; returns (value, coverage)."""
    fuzz = (2.4 * (noise(c.x / 7.0 + 90, c.y / 7.0) - 0.5) + 1.8 * (noise(c.x / 2.5 + 50, c.y / 2.5) - 0.5)
            + 1.0 * (noise(c.x / 0.9, c.y / 0.9 + 70) - 0.5))
    mass = ellipse(c, CX, 56.0, 40.5, 34.0)
    for side in (-1, 1):
        mass = np.minimum(mass, ellipse(c, CX + side * 35.5, 65.0, 9.0, 12.5))
    outline = c.cover(mass + fuzz, 0.6)
    hairline = np.interp(c.ax, [0, 10, 17, 23, 27, 30, 33, 45], [42.5, 42, 42.5, 45, 50, 58, 68, 76])
    hairline = hairline + 1.6 * (noise(c.x / 1.4, 30.0) - 0.5)
    forehead = c.cover(hairline - c.y + 1.2 * fuzz, 2.0) * c.cover(c.ax - 33.0 + 0.6 * fuzz, 1.5)
    cover = outline * (1 - forehead)

    r2 = ((c.x - CX) / 45.0) ** 2 + ((c.y - 60.0) / 40.0) ** 2
    h = 26 * np.sqrt(np.clip(1 - r2, 0.05, 1))
    fine, locks = strands(c, noise, (CX, 112.0), 0.9, 24.0)
    nx, ny, nz = c.normals(c.blur(h + 3.0 * locks, 1.2) + 0.4 * fine)
    light = lambert(nx, ny, nz, 0.3)
    fine = c.blur(fine, 0.2)
    albedo = 0.74 + 0.1 * fine + 0.14 * locks
    # White hair has a broad sheen where it faces between the light and the viewer.
    sheen = np.clip(nx * LIGHT[0] * 0.5 + ny * LIGHT[1] * 0.5 + nz * (LIGHT[2] + 1) * 0.5, 0, 1) ** 6
    value = 255 * albedo * (0.2 + 0.9 * light) + 40 * sheen * fine
    # The hair thins towards the hairline, so the skin shows through it there.
    thick = smoothstep(-1, 5, hairline - c.y) + (c.ax > 33)
    cover *= np.clip(0.3 + 0.4 * fine + 0.7 * thick, 0, 1)
    return value, cover


def eyebrows(c, noise):
    """Bushy white eyebrows, their hairs growing outwards; returns (value, coverage)."""
    value = np.zeros_like(c.x)
    cover = np.zeros_like(c.x)
    for side in (-1, 1):
        t = (c.x - (CX + side * 4.5)) * side  # 0 at the inner end, growing outwards
        k = np.clip(t / 24.0, 0, 1)
        centre = 70.2 - 2.8 * np.sin(k * np.pi * 0.9) + 1.0 * k
        thickness = 2.6 * (1 - 0.55 * k)
        fuzz = 1.4 * (noise(c.x * 0.9 + side * 50, c.y * 0.9) - 0.5)
        brow = c.cover(np.abs(c.y - centre) - thickness + fuzz, 0.6)
        brow *= smoothstep(-1.5, 2.0, t) * smoothstep(26.0, 21.0, t)
        fine, _ = strands(c, noise, (CX + side * 2.0, 92.0), 0.7, 2.5, 11.0 * side)
        shade = 255 * (0.62 + 0.3 * fine) * (1.0 - 0.18 * (side > 0)) * (1 - 0.15 * k)
        value += shade * brow
        cover = np.maximum(cover, brow * (0.35 + 0.65 * fine))
    return value, cover


def beard(c, noise):
    """A rounded, trimmed beard and the moustache over the upper lip; returns (value, coverage)."""
    fuzz = 1.5 * (noise(c.x / 2.0 + 200, c.y / 2.0) - 0.5) + 0.9 * (noise(c.x / 0.8, c.y / 0.8 + 300) - 0.5)
    # The cheek line where the beard begins, and the beard's half-width as it falls.
    top = np.interp(c.ax, [0, 6, 10, 12, 13.5, 17, 24, 30, 33, 36], [112.8, 112.6, 110, 106.5, 104, 101, 98.5, 92, 82, 74])
    half = np.interp(c.y, [70, 98, 110, 124, 134, 142], [33.5, 34.5, 36.5, 32.5, 22.0, 6.0])
    body = (c.cover(top - c.y + 0.9 * fuzz, 2.0) * c.cover(c.ax - half + fuzz, 0.7)
            * c.cover(c.y - 143.5 + fuzz, 0.7))

    mouth = mouth_line(c)
    moustache_edge = np.where(c.ax < 10.5, mouth - 0.8, mouth - 0.8 + (c.ax - 10.5) * 1.8)
    moustache_top = 97.2 + 0.01 * c.dx ** 2
    moustache = (c.cover(moustache_top - c.y + 0.8 * fuzz, 1.1)
                 * c.cover(c.y - moustache_edge + 0.4 * fuzz, 0.45) * c.cover(c.ax - 19.0 + fuzz, 0.8))
    cover = np.maximum(body, moustache)

    h = 13 * np.sqrt(np.clip(1 - (c.dx / 40.0) ** 2 - ((c.y - 110.0) / 36.0) ** 2, 0.02, 1))
    h += 3.5 * moustache * gauss((c.dx / 15.0) ** 2 + ((c.y - 102.5) / 3.5) ** 2)
    fine_b, locks_b = strands(c, noise, (CX, 62.0), 1.0, 9.0, 40.0)
    fine_m, locks_m = strands(c, noise, (CX, 72.0), 0.8, 6.0, 80.0)
    # The moustache's hairs give way to the beard's over a pixel or two.
    weight = c.blur((moustache > body).astype(float), 1.2)
    fine = fine_m * weight + fine_b * (1 - weight)
    locks = locks_m * weight + locks_b * (1 - weight)
    nx, ny, nz = c.normals(c.blur(h + 2.5 * locks, 1.0) + 0.4 * fine)
    light = lambert(nx, ny, nz, 0.3)
    fine = c.blur(fine, 0.25)
    albedo = 0.74 + 0.11 * fine + 0.12 * locks
    # The moustache shades the beard under the lip.
    shade = 1 - 0.25 * gauss(((c.y - 114.5) / 2.5) ** 2) * smoothstep(14, 4, c.ax)
    # Its lower edge curls under, away from the light.
    shade *= 1 - 0.22 * smoothstep(126, 145, c.y)
    value = 255 * albedo * (0.22 + 0.9 * light) * shade
    return value, cover


def spectacles(c):
    """Round wire spectacles; returns (value, coverage, cast shadow, lens)."""
    rim = np.full(c.x.shape, np.inf)
    lens = np.zeros_like(c.x)
    radius, eye_y = 10.3, 77.3
    for side in (-1, 1):
        ex = CX + side * 16.0
        r = np.hypot(c.x - ex, c.y - eye_y)
        rim = np.minimum(rim, np.abs(r - radius))
        lens = np.maximum(lens, c.cover(r - radius, 0.3))
        # The side piece running back to the ear.
        rim = np.minimum(rim, segment(c, ex + side * radius, eye_y - 1.0, ex + side * 21.0, eye_y - 2.8))
    # The bridge, arched over the nose.
    bridge = np.hypot(c.x - CX, (c.y - 79.0) * 1.3) - 6.2
    rim = np.minimum(rim, np.where((c.y < 77.0) & (c.ax < 6.5), np.abs(bridge), np.inf))
    wire = c.cover(rim - 0.5, 0.22)
    # Polished metal: bright where the wire faces the light, dark elsewhere.
    gy, gx = np.gradient(rim, 1.0 / c.samples)
    facing = np.clip(-(gx * LIGHT[0] + gy * LIGHT[1]), -1, 1)
    metal = 70 + 120 * np.clip(facing, 0, 1) ** 2
    shadow = c.shift(c.blur(wire, 0.7), 1.8, 2.4)
    return metal, wire, shadow, lens


def render(samples=SAMPLES):
    c = Canvas(samples)
    noise = Noise(206)
    value = background(c)

    def over(layer_value, cover):
        nonlocal value
        value = value * (1 - cover) + layer_value * cover

    jacket_value, jacket_cover, inner = jacket(c, noise)
    shirt_value, shirt_cover = shirt_and_tie(c, inner)
    jacket_value = jacket_value * (1 - shirt_cover) + shirt_value * shirt_cover
    neck_value, neck_cover = neck(c)
    over(neck_value, neck_cover * (1 - jacket_cover))

    face_value, face_cover = face(c, noise)
    ear_value, ear_cover = ears(c)
    hair_value, hair_cover = hair(c, noise)
    beard_value, beard_cover = beard(c, noise)
    brow_value, brow_cover = eyebrows(c, noise)
    metal, wire, glasses_shadow, lens = spectacles(c)

    # The beard and the head throw soft shadows down onto the shirt and jacket.
    beard_shadow = c.shift(c.blur(np.maximum(beard_cover, face_cover), 3.0), 2.0, 4.0)
    jacket_value = jacket_value * (1 - 0.45 * beard_shadow)
    over(jacket_value, jacket_cover)
    over(ear_value, ear_cover)

    # The hair and the spectacles shade the face under them.
    hair_shadow = c.shift(c.blur(hair_cover, 1.5), 1.2, 1.8) * (1 - hair_cover)
    face_value = face_value * (1 - 0.3 * hair_shadow) * (1 - 0.35 * glasses_shadow * (1 - wire))
    brow_shadow = c.shift(c.blur(brow_cover, 0.8), 0.5, 1.4)
    face_value = face_value * (1 - 0.25 * brow_shadow)
    moustache_shadow = c.shift(c.blur(beard_cover, 1.0), 0.6, 1.4) * (1 - beard_cover)
    face_value = face_value * (1 - 0.12 * moustache_shadow)
    over(face_value, face_cover)
    over(hair_value, hair_cover)
    over(brow_value, brow_cover * face_cover)
    over(beard_value, beard_cover)

    # The lenses reflect a little of the window at their upper left.
    for side in (-1, 1):
        ex = CX + side * 16.0
        glare = gauss((((c.x - ex) + (c.y - 77.3)) / 5.0 + 1.2) ** 2)
        value = value + 14 * glare * lens
    over(metal, wire)
    return value


def downsample(image, scale):
    factor = SAMPLES // scale
    n = SIZE * scale
    return image.reshape(n, factor, n, factor).mean(axis=(1, 3))


def quantised(image, scale):
    """Grey levels with a faint film grain, which also hides banding in the gradients."""
    grain = np.random.default_rng(206 + scale).normal(0.0, 1.2, image.shape)
    return np.clip(np.round(image + grain), 0, 255).astype(np.uint8).tobytes()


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


def gif87a(pixels, side):
    header = b"GIF87a" + struct.pack("<HHBBB", side, side, 0xF7, 0, 0)
    palette = b"".join(bytes((i, i, i)) for i in range(256))
    descriptor = b"," + struct.pack("<HHHHB", 0, 0, side, side, 0)
    data = lzw(pixels)
    blocks = b"".join(bytes([len(data[i:i + 255])]) + data[i:i + 255] for i in range(0, len(data), 255))
    return header + palette + descriptor + bytes([8]) + blocks + b"\x00;"


def file_name(scale):
    return "professor.gif" if scale == 1 else f"professor@{scale}x.gif"


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "."
    image = render()
    for scale in SCALES:
        pixels = quantised(downsample(image, scale), scale)
        with open(os.path.join(folder, file_name(scale)), "wb") as f:
            f.write(gif87a(pixels, SIZE * scale))


if __name__ == "__main__":
    main()
