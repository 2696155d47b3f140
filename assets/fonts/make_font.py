#!/usr/bin/fontforge -script
"""Writes GlyphwiseTengwar.ttf, the display font "Glyphwise Tengwar".

Glyphwise shows the letter to guess in "Tengwar Quenya". Where that font is
not installed, the program puts this one in its place, so the keys a to z
give the same Tengwar letters as the common Tengwar fonts do:

    stem  down 1 bow  down 2  up 1  up 2  short 2  short 1
    bows right, closed          q     w       e     r     t        y
    bows left, open             a     s       d     f     g        h
    bows left, barred shut      z     x       c     v     b        n

and i, j, k, l, m, o, u for the other letters and p for the tilde that is
written above a letter.

Every glyph is drawn from a few strokes along centre lines (stems, bows,
bars and marks) and widened by one round pen, so the whole font has one
stroke width. Made again with:

    fontforge -script assets/fonts/make_font.py assets/fonts/GlyphwiseTengwar.ttf

Copyright (c) 2026 The Glyphwise developers. MIT License, as the program.
"""

import sys

import fontforge

EM = 1000
PEN = 88  # the width of the one round pen
HALF = PEN / 2

# Heights of the ink, in font units above the baseline.
SHORT = 420  # top of the short letters
RAISED = 810  # top of a stem raised above the short letters
LOWERED = -390  # foot of a stem lowered below the line
# The program shows the letter at 19 pixels to the em with the line's top 16
# pixels down a frame that shows 20 to 45 pixels down: the ascent sets the
# tallest letters just inside the frame's top, the lowered stems end above
# its bottom.
ASCENT = 1110
DESCENT = 430

# Centre lines of the strokes run half a pen inside the ink.
BASE = HALF
TOP = SHORT - HALF
MID = (BASE + TOP) / 2
HIGH = RAISED - HALF
DEEP = LOWERED + HALF

SIDE_BEARING = 90
KAPPA = 0.5523  # control-point distance of a quarter circle, per radius


class Stroke:
    """One centre line: a start point followed by lines and quarter curves."""

    def __init__(self, x, y):
        self.start = (x, y)
        self.pieces = []
        self.closed = False

    def point(self):
        if not self.pieces:
            return self.start
        return self.pieces[-1][-1]

    def line(self, x, y):
        self.pieces.append(((x, y),))
        return self

    def curve(self, c1, c2, end):
        self.pieces.append((c1, c2, end))
        return self

    def turn_from_level(self, x, y):
        """A quarter ellipse that leaves level and arrives upright at (x, y)."""
        x0, y0 = self.point()
        return self.curve((x0 + KAPPA * (x - x0), y0), (x, y - KAPPA * (y - y0)), (x, y))

    def turn_from_upright(self, x, y):
        """A quarter ellipse that leaves upright and arrives level at (x, y)."""
        x0, y0 = self.point()
        return self.curve((x0, y0 + KAPPA * (y - y0)), (x - KAPPA * (x - x0), y), (x, y))

    def close(self):
        self.closed = True
        return self

    def draw(self, pen):
        pen.moveTo(self.start)
        for piece in self.pieces:
            if len(piece) == 1:
                pen.lineTo(piece[0])
            else:
                pen.curveTo(*piece)
        if self.closed:
            pen.closePath()
        else:
            pen.endPath()


# The stroke primitives.


def stem(x, kind):
    """An upright stem: "short" stands on the line up to the short letters'
    top, "up" rises above them, "down" hangs from their top below the line."""
    bottom, top = {
        "short": (BASE, TOP),
        "up": (BASE, HIGH),
        "down": (DEEP, TOP),
    }[kind]
    return Stroke(x, bottom).line(x, top)


def bar(x0, x1, y):
    return Stroke(x0, y).line(x1, y)


def closed_bows(stem_x, width, count):
    """Bows right of the stem, each an arch that comes down onto a bar along
    the line back to the stem: every bow returns to the stem."""
    corner = width * 0.55
    strokes = [bar(stem_x, stem_x + count * width, BASE)]
    first = Stroke(stem_x, TOP)
    first.line(stem_x + width - corner, TOP)
    first.turn_from_level(stem_x + width, TOP - corner)
    first.line(stem_x + width, BASE)
    strokes.append(first)
    if count == 2:
        leg = stem_x + width
        rise = BASE + (TOP - BASE) * 0.45
        second = Stroke(leg, rise)
        second.turn_from_upright(leg + width * 0.45, TOP)
        second.line(leg + width - corner, TOP)
        second.turn_from_level(leg + width, TOP - corner)
        second.line(leg + width, BASE)
        strokes.append(second)
    return strokes


def open_bow(attach_x, attach_y, width):
    """A bow hanging left from its top, rounding the bottom and turning back
    towards where it hangs, but stopping well short of it."""
    corner = width * 0.5
    foot = width * 0.25
    left = attach_x - width
    bow = Stroke(attach_x, attach_y)
    if attach_y >= TOP:
        bow.line(left + corner, TOP)
        bow.turn_from_level(left, TOP - corner)
    else:
        bow.turn_from_upright(left + corner, TOP)
        bow.turn_from_level(left, TOP - corner)
    bow.line(left, BASE + foot)
    bow.turn_from_upright(left + foot, BASE)
    return bow


def open_bows(stem_x, width, count):
    """Bows left of the stem that stay open at the foot."""
    strokes = [open_bow(stem_x, TOP, width)]
    if count == 2:
        strokes.append(open_bow(stem_x - width, BASE + (TOP - BASE) * 0.45, width))
    return strokes


def barred_bows(stem_x, width, count):
    """Bows left of the stem under a bar along the short letters' top, each
    rounding its foot back to the stem, so the bar closes it."""
    corner = width * 0.5
    far = stem_x - count * width
    strokes = [bar(stem_x, far - width * 0.18, TOP)]
    for index in range(count):
        left = stem_x - (count - index) * width
        bow = Stroke(left, TOP)
        bow.line(left, BASE + corner)
        bow.turn_from_upright(left + corner, BASE)
        bow.line(stem_x if index == count - 1 else left + width, BASE)
        strokes.append(bow)
    return strokes


def mark(x0, width, y):
    """The tilde: one wave, level at both ends."""
    rise = 70
    step = width / 4
    wave = Stroke(x0, y - rise)
    wave.curve((x0 + step * 0.6, y + rise * 0.6), (x0 + step * 1.4, y + rise), (x0 + 2 * step, y))
    wave.curve(
        (x0 + step * 2.6, y - rise), (x0 + step * 3.4, y - rise * 0.6), (x0 + 4 * step, y + rise)
    )
    return wave


# The letters. Each returns its strokes; x = 0 is the left edge of the ink's
# centre lines.

ONE_BOW = 290
TWO_BOWS = 250


def right_closed(kind, count):
    width = ONE_BOW if count == 1 else TWO_BOWS
    return [stem(0, kind)] + closed_bows(0, width, count)


def left_open(kind, count):
    width = ONE_BOW if count == 1 else TWO_BOWS
    stem_x = count * width
    return [stem(stem_x, kind)] + open_bows(stem_x, width, count)


def left_barred(kind, count):
    width = ONE_BOW if count == 1 else TWO_BOWS
    stem_x = count * width + width * 0.18
    return [stem(stem_x, kind)] + barred_bows(stem_x, width, count)


def short(f):
    """A height among the short letters: 0 on the line, 1 at their top."""
    return BASE + f * (TOP - BASE)


def up(f):
    """A height above the short letters: 0 at their top, 1 at a raised stem's."""
    return TOP + f * (HIGH - TOP)


def down(f):
    """A depth below the line: 0 on it, 1 at a lowered stem's foot."""
    return BASE + f * (DEEP - BASE)


def silme_nuquerna():
    """A hook like a question mark whose tail runs below the line."""
    hook = Stroke(20, short(0.63))
    hook.turn_from_upright(170, TOP)
    hook.turn_from_level(320, short(0.63))
    hook.curve((320, short(0.25)), (160, short(0.08)), (120, down(0.36)))
    hook.line(100, down(0.83))
    return [hook]


def lambe():
    """A bar on the short letters' top; from its left end a bowl below the
    line, open to the right."""
    bowl = Stroke(70, TOP)
    bowl.curve((20, short(0.18)), (0, down(0.34)), (140, down(0.74)))
    bowl.curve((250, down(1.0)), (430, down(0.91)), (470, down(0.53)))
    return [bar(40, 480, TOP), bowl]


def alda():
    """A bar on the short letters' top; from its left end a stroke down to
    the line and a bowl below it, open to the left."""
    bowl = Stroke(60, TOP)
    bowl.line(60, short(0.03))
    bowl.curve((260, short(0.03)), (440, down(0.19)), (440, down(0.53)))
    bowl.curve((440, down(0.87)), (240, down(1.0)), (40, down(0.91)))
    return [bar(40, 480, TOP), bowl]


def esse():
    """A tall wave with two curls, from above the short letters to below
    the line."""
    upper = Stroke(340, HIGH)
    upper.curve((160, up(0.9)), (60, up(0.5)), (150, up(0.28)))
    upper.curve((210, up(0.14)), (330, up(0.04)), (330, short(0.7)))
    lower = Stroke(330, short(0.7))
    lower.curve((330, short(0.3)), (200, short(0.08)), (140, down(0.1)))
    lower.curve((60, down(0.34)), (80, down(0.74)), (320, DEEP))
    return [upper, lower]


def yanta():
    """A short lambda-like letter: a long stroke down to the right from a
    hooked top, and a short leg to the left."""
    long_stroke = Stroke(30, short(0.9))
    long_stroke.curve((90, TOP + 20), (170, TOP), (220, short(0.7)))
    long_stroke.line(380, BASE)
    leg = Stroke(240, short(0.53)).line(40, BASE)
    return [long_stroke, leg]


def hwesta_sindarinwa():
    """One closed loop on the line, with a tail rising from its right side
    and bending back to the left above the short letters."""
    loop = Stroke(370, MID)
    loop.turn_from_upright(190, TOP)
    loop.turn_from_level(10, MID)
    loop.turn_from_upright(190, BASE)
    loop.turn_from_level(370, MID)
    loop.close()
    tail = Stroke(370, MID).curve((370, up(0.5)), (340, up(0.82)), (220, HIGH))
    return [loop, tail]


def arda():
    """Two arms meeting low on the line; the right one runs on below it and
    curls back."""
    left_arm = Stroke(10, TOP).curve((70, TOP - 60), (180, short(0.38)), (250, BASE))
    right_arm = Stroke(440, TOP)
    right_arm.curve((400, short(0.5)), (300, down(0.1)), (200, down(0.61)))
    right_arm.curve((150, down(0.87)), (250, down(1.04)), (330, down(0.85)))
    return [left_arm, right_arm]


def tilde():
    # Centred in its own advance and above the short letters' top.
    return [mark(0, 380, SHORT + 190)]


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
    # Each stroke is widened on its own, then the strokes are merged.
    ink = fontforge.layer()
    for stroke in strokes:
        glyph.clear()
        pen = glyph.glyphPen()
        stroke.draw(pen)
        pen = None
        glyph.stroke("circular", PEN, "round", "round")
        ink += glyph.foreground
    glyph.foreground = ink
    glyph.removeOverlap()
    glyph.addExtrema()
    glyph.simplify(0.5)
    glyph.round()
    glyph.correctDirection()
    xmin, _, xmax, _ = glyph.boundingBox()
    glyph.transform((1, 0, 0, 1, SIDE_BEARING - xmin, 0))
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
