#!/usr/bin/fontforge -script
"""Writes GlyphwiseTengwar.ttf, the display font "Glyphwise Tengwar".

Glyphwise shows the letter to guess in "Tengwar Quenya". Where that font is
not installed, the program puts this one in its place, so the keys a to z
give the same Tengwar letters as the common Tengwar fonts do:

    stem  down 1 bow  down 2  up 1  up 2  short 2  short 1
    bows right, closed          q     w       e     r     t        y
    bows left, open at the top  a     s       d     f     g        h
    bows left, barred shut      z     x       c     v     b        n

and i, j, k, l, m, o, u for the other letters and p for the tilde that is
written above a letter.

Every glyph is written as a broad pen writes it: a few strokes along centre
lines (stems, bows, bars, curls and marks), each swept by one flat nib held
at a steady angle, so a stroke is broad where the pen moves across the nib's
edge and thin where it moves along it. The bows' shapes carry the letters'
differences: the bows right of the stem arch over and close on a bar along
the line; the open bows left of it rise from the stem's foot and end in a
curl short of the stem's top; the barred ones hang from a bar that runs from
a curl to the stem's top. Made again with:

    fontforge -script assets/fonts/make_font.py assets/fonts/GlyphwiseTengwar.ttf

Copyright (c) 2026 The Glyphwise developers. MIT License, as the program.
"""

import math
import sys

import fontforge

EM = 1000

# The nib: an ellipse NIB_BROAD across its edge and NIB_THIN along it, its
# broad side held at NIB_ANGLE degrees above the level. At the window's
# smallest scale, 32 twips to a pixel, the letter's 14.25 points come to
# 19 * 15 / 32 = 8.9 pixels to the em: one pixel is 112 units there, and the
# thinnest stroke (the pen moving along its edge) is never thinner.
NIB_BROAD = 170
NIB_THIN = 112
NIB_ANGLE = 30

# Heights of the ink, in font units above the baseline.
SHORT = 440  # top of the short letters
RAISED = 810  # top of a stem raised above the short letters
LOWERED = -390  # foot of a stem lowered below the line
# The program shows the letter at 19 pixels to the em with the line's top 16
# pixels down a frame that shows 20 to 45 pixels down: the ascent sets the
# tallest letters just inside the frame's top, the lowered stems end above
# its bottom.
ASCENT = 1110
DESCENT = 430


def half_width(direction):
    """Half the width of the ink the nib leaves moving in a direction, in degrees."""
    turn = math.radians(direction - NIB_ANGLE)
    broad, thin = NIB_BROAD / 2, NIB_THIN / 2
    return math.hypot(broad * math.sin(turn), thin * math.cos(turn))


# Centre lines run half a stroke inside the ink: a level stroke's half width
# above the line and below the short letters' top, and as far inside the
# ends of the stems, where the nib's own round end stands out as far.
LEVEL = half_width(0)
BASE = LEVEL
TOP = SHORT - LEVEL
HIGH = RAISED - LEVEL
DEEP = LOWERED + LEVEL

# Round bows dip a little below the line, as round letters do to look as
# tall as flat ones; a bar that closes bows stands a little above the short
# letters' top, to leave the counters under it their room.
OVERSHOOT = 10
BAR = TOP + 18

SIDE_BEARING = 70


def short(f):
    """A height among the short letters: 0 on the line, 1 at their top."""
    return BASE + f * (TOP - BASE)


def up(f):
    """A height above the short letters: 0 at their top, 1 at a raised stem's."""
    return TOP + f * (HIGH - TOP)


def down(f):
    """A depth below the line: 0 on it, 1 at a lowered stem's foot."""
    return BASE + f * (DEEP - BASE)


class Stroke:
    """One centre line, smooth through its points.

    A point is (x, y), or (x, y, heading) where the line must pass in that
    direction (degrees, 0 to the right, 90 up); elsewhere it runs on in the
    direction from the point before to the point after. A point given as
    Stroke.CORNER starts the next piece afresh, heading and all."""

    CORNER = None

    def __init__(self, *points, closed=False):
        self.pieces = [[]]
        for point in points:
            if point is Stroke.CORNER:
                self.pieces.append([self.pieces[-1][-1]])
            else:
                self.pieces[-1].append(point)
        self.closed = closed

    @staticmethod
    def headings(points, closed):
        xy = [(p[0], p[1]) for p in points]
        count = len(xy)
        result = []
        for index, point in enumerate(points):
            if index == 0 and not closed:
                before, after = xy[0], xy[1]
            elif index == count - 1 and not closed:
                before, after = xy[-2], xy[-1]
            else:
                before, after = xy[index - 1], xy[(index + 1) % count]
            if len(point) == 3:
                result.append(math.radians(point[2]))
            else:
                result.append(math.atan2(after[1] - before[1], after[0] - before[0]))
        return result

    def draw(self, pen):
        first = self.pieces[0][0]
        pen.moveTo((first[0], first[1]))
        for points in self.pieces:
            closed = self.closed and len(self.pieces) == 1
            loop = points + [points[0]] if closed else points
            heading = self.headings(points, closed)
            if closed:
                heading = heading + [heading[0]]
            for index in range(len(loop) - 1):
                (x0, y0), (x1, y1) = loop[index][:2], loop[index + 1][:2]
                reach = math.hypot(x1 - x0, y1 - y0) * 0.38
                a, b = heading[index], heading[index + 1]
                pen.curveTo(
                    (x0 + reach * math.cos(a), y0 + reach * math.sin(a)),
                    (x1 - reach * math.cos(b), y1 - reach * math.sin(b)),
                    (x1, y1),
                )
        if self.closed:
            pen.closePath()
        else:
            pen.endPath()


# The strokes of the regular letters. Each stem stands at x; bows right of a
# stem reach to x + count * width, bows left of it to x - count * width.


def stem(x, kind, bows="left"):
    """An upright stem: "short" stands on the line up to the short letters'
    top, "up" rises above them, "down" hangs from their top below the line.
    A raised stem's top is thin and leans to the right, where the pen comes
    down onto it along the nib's edge, as is a short or lowered one's with
    bows left of it; with bows right of it, the pen nicks up onto its top
    from the left. A lowered stem ends bending left, thinning as the pen
    lifts; one on the line ends in a flick to the right, or on the bar of
    bows right of it."""
    if kind == "up":
        points = [(x + 55, HIGH, 240), (x, up(0.35), 270)]
    elif bows == "right":
        points = [(x - 90, short(0.84), 50), (x - 5, short(1.06), 30), Stroke.CORNER]
        points += [(x, short(0.6), 270)]
    elif kind == "short":
        points = [(x + 45, short(1.32), 245), (x, short(0.7), 270)]
    else:
        points = [(x + 70, short(1.06), 230), (x, short(0.56), 270)]
    if kind == "down":
        points += [(x, down(0.5), 270), (x - 25, DEEP, 255)]
    elif bows == "left":
        points += [(x, short(0.3), 270), (x + 45, BASE - 8, 340), (x + 105, BASE + 35, 45)]
    else:
        points += [(x, BASE, 270)]
    return Stroke(*points)


def arches(x, width, count):
    """Bows right of the stem: each rises from the one before, arches over
    and comes down onto a bar along the line, so each closes on it."""
    right = x + count * width
    strokes = [Stroke((x, BASE, 0), (right, BASE, 0), (right + 70, BASE + 40, 50))]
    for index in range(count):
        left = x + index * width
        strokes.append(
            Stroke(
                (left, short(0.78), 55),
                (left + width * 0.52, TOP, 0),
                (left + width, short(0.45), 270),
                (left + width * 0.86, BASE + 5, 215),
            )
        )
    return strokes


def open_bows(x, width, count):
    """Bows left of the stem, each starting in a curl short of the stem's
    top (or the next bow's), round to the left and down, and up again into
    the stem's foot (or the next bow's): open at the top."""
    strokes = []
    for index in range(count):
        right = x - index * width
        left = right - width
        # The curl stops as far short of the stem as of the next bow's
        # shoulder, which reaches further right than a stem's thin top.
        curl = right - (225 if index else 245)
        strokes.append(
            Stroke(
                (curl, TOP + 30, 200),
                (left + width * 0.28, TOP, 180),
                (left, short(0.5), 270),
                (left + width * 0.5, BASE - OVERSHOOT, 0),
                (right, short(0.45), 75),
            )
        )
    return strokes


def barred_bows(x, width, count):
    """Bows left of the stem under a bar along the short letters' top; each
    hangs from the bar and rounds its foot back up into the stem or the next
    bow, so the bar closes it. The bar starts with a curl beyond the bows."""
    far = x - count * width
    strokes = [
        Stroke((far - 80, short(0.75), 110), (far - 10, BAR, 0), (x, BAR, 0)),
    ]
    for index in range(count):
        right = x - index * width
        left = right - width
        strokes.append(
            Stroke(
                (left, BAR - 10, 270),
                (left, short(0.5), 270),
                (left + width * 0.5, BASE - OVERSHOOT, 0),
                (right, short(0.45), 90),
                (right, BAR - 10, 90),
            )
        )
    return strokes


ONE_BOW = 440
TWO_BOWS = 420


def right_closed(kind, count):
    width = ONE_BOW if count == 1 else TWO_BOWS
    return [stem(0, kind, bows="right")] + arches(0, width, count)


def left_open(kind, count):
    width = ONE_BOW if count == 1 else TWO_BOWS
    stem_x = count * width
    return [stem(stem_x, kind)] + open_bows(stem_x, width, count)


def left_barred(kind, count):
    width = ONE_BOW if count == 1 else TWO_BOWS
    stem_x = count * width
    return [stem(stem_x, kind)] + barred_bows(stem_x, width, count)


# The other letters.


def silme_nuquerna():
    """A hook like a question mark: from a curl at the left it rounds over
    the short letters' top and runs down to the left below the line, its
    bowl open wide at the lower left."""
    return [
        Stroke(
            (20, short(0.55), 110),
            (70, short(0.92), 50),
            (220, TOP + 15, 0),
            (360, short(0.5), 270),
            (260, down(0.05), 235),
            (140, down(0.8), 255),
            (170, DEEP + 10, 340),
        )
    ]


def lambe():
    """A bar on the short letters' top; from near its left end a bowl
    curves down and round below the line, its end rising in a curl."""
    return [
        Stroke((0, TOP - 20, 80), (60, TOP, 0), (520, TOP + 10, 10)),
        Stroke(
            (250, TOP, 235),
            (70, short(0.05), 260),
            (110, down(0.7), 300),
            (260, DEEP + 10, 0),
            (410, down(0.5), 80),
            (370, BASE - 10, 130),
        ),
    ]


def alda():
    """A bar on the short letters' top; from its left end a bend down to the
    line, then a bowl below it round to the right and back, ending in a curl."""
    return [
        Stroke((0, TOP - 20, 80), (60, TOP, 0), (540, TOP + 10, 10)),
        Stroke(
            (150, TOP, 235),
            (50, short(0.45), 270),
            (200, BASE - 10, 0),
            (420, down(0.35), 270),
            (250, DEEP + 10, 180),
            (70, down(0.7), 90),
        ),
    ]


def esse():
    """A tall letter: from a raised top a stroke bends down to the line and
    curls up to the right; from there a second one bends down below the
    line and curls up to the right again."""
    return [
        Stroke(
            (330, HIGH, 245),
            (140, up(0.3), 250),
            (80, short(0.4), 270),
            (210, BASE, 0),
            (380, short(0.45), 90),
            (370, short(0.75), 100),
        ),
        Stroke(
            (180, BASE + 20, 235),
            (80, down(0.5), 270),
            (210, DEEP, 0),
            (350, down(0.75), 75),
            (345, down(0.6), 100),
        ),
    ]


def yanta():
    """A short letter like a lambda: a long stroke down to the right from a
    hooked top, and a short leg to the left ending in a curl."""
    return [
        Stroke(
            (60, short(0.8), 60),
            (140, TOP + 15, 0),
            (220, short(0.65), 290),
            (330, BASE + 10, 290),
            (400, BASE + 40, 40),
        ),
        Stroke((200, short(0.5), 240), (90, BASE + 10, 230), (10, BASE + 20, 130)),
    ]


def hwesta_sindarinwa():
    """A raised stem with one bow left of it that closes on the stem at the
    short letters' top and at the line."""
    stem_x = ONE_BOW
    bow = Stroke(
        (stem_x, short(0.8), 150),
        (stem_x - ONE_BOW * 0.5, TOP, 180),
        (stem_x - ONE_BOW, short(0.5), 270),
        (stem_x - ONE_BOW * 0.5, BASE, 0),
        (stem_x, short(0.3), 70),
    )
    return [stem(stem_x, "up"), bow]


def arda():
    """Two arms meeting low on the line; the right one is a bow that runs on
    below the line and ends in a loop."""
    return [
        Stroke(
            (30, short(0.85), 60),
            (100, TOP + 10, 330),
            (170, short(0.5), 290),
            (250, BASE - 20, 290),
        ),
        Stroke(
            (330, TOP, 60),
            (430, short(0.65), 270),
            (300, short(0.05), 235),
            (150, down(0.55), 250),
            (200, DEEP + 10, 0),
            (330, down(0.75), 60),
        ),
    ]


def tilde():
    """One level wave above the short letters; alone in its own width."""
    y = SHORT + 220
    return [Stroke((0, y - 20, 60), (130, y + 35, 0), (300, y - 20, 330), (420, y + 10, 60))]


LETTERS = {
    "q": lambda: right_closed("down", 1),
    "w": lambda: right_closed("down", 2),
    "e": lambda: right_closed("up", 1),
    "r": lambda: right_closed("up", 2),
    "t": lambda: right_closed("short", 2),
    "y": lambda: right_closed("short", 1),
    "a": lambda: left_open("down", 1),
    "s": lambda: left_open("down", 2),
    "d": lambda: left_open("up", 1),
    "f": lambda: left_open("up", 2),
    "g": lambda: left_open("short", 2),
    "h": lambda: left_open("short", 1),
    "z": lambda: left_barred("down", 1),
    "x": lambda: left_barred("down", 2),
    "c": lambda: left_barred("up", 1),
    "v": lambda: left_barred("up", 2),
    "b": lambda: left_barred("short", 2),
    "n": lambda: left_barred("short", 1),
    "i": silme_nuquerna,
    "j": lambe,
    "k": esse,
    "l": yanta,
    "m": alda,
    "o": hwesta_sindarinwa,
    "p": tilde,
    "u": arda,
}


def draw_glyph(font, letter, strokes):
    glyph = font.createChar(ord(letter))
    # Each stroke is swept by the nib on its own, then the strokes are merged.
    ink = fontforge.layer()
    for stroke in strokes:
        glyph.clear()
        pen = glyph.glyphPen()
        stroke.draw(pen)
        pen = None
        glyph.stroke("elliptical", NIB_BROAD, NIB_THIN, math.radians(NIB_ANGLE), "nib", "nib")
        ink += glyph.foreground
    glyph.foreground = ink
    glyph.removeOverlap()
    glyph.addExtrema()
    glyph.simplify(1.0)
    glyph.round()
    glyph.removeOverlap()
    glyph.correctDirection()
    xmin, _, xmax, _ = glyph.boundingBox()
    glyph.transform((1, 0, 0, 1, round(SIDE_BEARING - xmin), 0))
    glyph.width = int(round(xmax - xmin + 2 * SIDE_BEARING))


def make_font(path):
    font = fontforge.font()
    font.familyname = "Glyphwise Tengwar"
    font.fontname = "GlyphwiseTengwar-Regular"
    font.fullname = "Glyphwise Tengwar"
    font.weight = "Regular"
    font.version = "1.00"
    font.copyright = "Copyright (c) 2026 The Glyphwise developers. MIT License."
    font.appendSFNTName(
        "English (US)", "License", "MIT License, as Glyphwise: see its file LICENSE."
    )
    font.appendSFNTName(
        "English (US)", "License URL", "https://github.com/glyphwise/glyphwise/blob/main/LICENSE"
    )
    font.encoding = "UnicodeBmp"
    font.em = EM
    font.ascent = ASCENT * EM // (ASCENT + DESCENT)
    font.descent = EM - font.ascent
    for prefix in ("os2_win", "os2_typo", "hhea_"):
        setattr(font, prefix + "ascent_add", False)
        setattr(font, prefix + "descent_add", False)
    font.os2_winascent = ASCENT
    font.os2_windescent = DESCENT
    font.os2_typoascent = ASCENT
    font.os2_typodescent = -DESCENT
    font.os2_typolinegap = 0
    font.hhea_ascent = ASCENT
    font.hhea_descent = -DESCENT
    font.hhea_linegap = 0
    font.os2_xheight = SHORT
    font.os2_use_typo_metrics = True

    for letter, strokes in LETTERS.items():
        draw_glyph(font, letter, strokes())
    space = font.createChar(ord(" "))
    space.width = 400

    font.generate(path)


if __name__ == "__main__":
    make_font(sys.argv[1] if len(sys.argv) > 1 else "GlyphwiseTengwar.ttf")
