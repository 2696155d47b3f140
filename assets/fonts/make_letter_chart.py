#!/usr/bin/env python3
"""Draws docs/letters.png, a chart of the letters Glyphwise drills.

Each key, a to z, is shown with its glyph in the program's own font,
GlyphwiseTengwar.ttf, on the line (blue) and under the top of the short
letters (light blue), with the Tengwar letter's name. Needs ImageMagick's
convert and the DejaVu fonts (imagemagick, fonts-dejavu-core). Made again with:

    python3 assets/fonts/make_letter_chart.py assets/fonts/GlyphwiseTengwar.ttf docs/letters.png

With --sheet it draws instead the 26 glyphs in key order, seven to a row,
each on its own tile with the key, the line and the short letters' top, to
set beside another font's letters drawn the same way; --scale N draws it
N times larger:

    python3 assets/fonts/make_letter_chart.py --sheet [--scale 4] FONT SHEET.png
"""

import os
import subprocess
import sys
import tempfile

# The font's own figures, in units of its 1000-unit em (see make_font.py).
ASCENT = 1110
SHORT = 440

EM = 76  # pixels to the em of a glyph in the chart
TILE_WIDTH = 124
TILE_HEIGHT = 170
# The font leaves room above its tallest letters; the chart needs none.
TOP_MARGIN = -8
KEY_TOP = 112
HEADER_WIDTH = 150
TEXT_FONT = "DejaVu-Sans"
KEY_FONT = "DejaVu-Sans-Bold"
LINE = "#3c7fc0"
SHORT_LINE = "#a9cdee"

COLUMNS = [
    "stem down\n1 bow",
    "stem down\n2 bows",
    "stem up\n1 bow",
    "stem up\n2 bows",
    "short stem\n2 bows",
    "short stem\n1 bow",
]
ROWS = [
    ("bows right\nof the stem,\nclosed", "q parma w umbar e formen r ampa t malta y vala"),
    ("bows left\nof the stem,\nopen at the top", "a calma s anga d harma f anca g noldo h anna"),
    ("bows left\nof the stem,\nbarred shut", "z quesse x ungwe c hwesta v unque b nwalme n vilya"),
]
OTHERS = [
    ("i", "silme\nnuquerna"),
    ("j", "lambe"),
    ("k", "esse"),
    ("l", "yanta"),
    ("m", "alda"),
    ("o", "hwesta\nsindarinwa"),
    ("u", "arda"),
    ("p", "tilde, written\nabove a letter"),
]


def convert(*arguments):
    subprocess.run(["convert", *arguments], check=True)


def tile(font, key, name, path):
    baseline = TOP_MARGIN + ASCENT * EM / 1000
    short_top = baseline - SHORT * EM / 1000
    convert(
        "-size", f"{TILE_WIDTH}x{TILE_HEIGHT}", "xc:white",
        "-stroke", SHORT_LINE, "-draw", f"line 6,{short_top:.0f} {TILE_WIDTH - 7},{short_top:.0f}",
        "-stroke", LINE, "-draw", f"line 6,{baseline:.0f} {TILE_WIDTH - 7},{baseline:.0f}",
        "-stroke", "none", "-fill", "black", "-density", "72",
        "-gravity", "North",
        "-font", font, "-pointsize", str(EM), "-annotate", f"+0+{TOP_MARGIN}", key,
        "-font", KEY_FONT, "-pointsize", "20", "-fill", "#b0281e",
        "-annotate", f"+0+{KEY_TOP}", key,
        "-font", TEXT_FONT, "-pointsize", "12", "-fill", "#333333",
        "-annotate", f"+0+{KEY_TOP + 26}", name,
        "-bordercolor", "#d8d8d8", "-border", "1",
        path,
    )  # fmt: skip


def text_tile(text, width, height, path, gravity="Center"):
    convert(
        "-size", f"{width}x{height}", "xc:white", "-density", "72",
        "-font", TEXT_FONT, "-pointsize", "13", "-fill", "#333333",
        "-gravity", gravity, "-annotate", "+0+0", text,
        path,
    )  # fmt: skip


def row(parts, path):
    convert("-background", "white", *parts, "+append", path)


def make_chart(font, output):
    with tempfile.TemporaryDirectory() as work:
        counter = iter(range(1000))

        def scratch():
            return os.path.join(work, f"{next(counter)}.png")

        lines = []
        corner = scratch()
        text_tile("", HEADER_WIDTH, 44, corner)
        header = [corner]
        for column in COLUMNS:
            header.append(scratch())
            text_tile(column, TILE_WIDTH + 2, 44, header[-1])
        lines.append(scratch())
        row(header, lines[-1])

        for caption, letters in ROWS:
            parts = [scratch()]
            text_tile(caption, HEADER_WIDTH, TILE_HEIGHT + 2, parts[0])
            words = letters.split()
            for key, name in zip(words[0::2], words[1::2]):
                parts.append(scratch())
                tile(font, key, name, parts[-1])
            lines.append(scratch())
            row(parts, lines[-1])

        gap = scratch()
        text_tile("The other letters", HEADER_WIDTH + 6 * (TILE_WIDTH + 2), 40, gap, "SouthWest")
        lines.append(gap)
        parts = []
        for key, name in OTHERS:
            parts.append(scratch())
            tile(font, key, name, parts[-1])
        lines.append(scratch())
        row(parts, lines[-1])

        notes = scratch()
        text_tile(
            "Blue: the line. Light blue: the top of the short letters. "
            "Drawn in Glyphwise Tengwar, the program's own font.",
            HEADER_WIDTH + 6 * (TILE_WIDTH + 2), 36, notes, "West",
        )  # fmt: skip
        lines.append(notes)
        convert(
            "-background", "white", "-gravity", "West", *lines, "-append",
            "-bordercolor", "white", "-border", "10", "-depth", "8", "-strip", output,
        )  # fmt: skip


# The sheet's tiles: 190 x 250 pixels, the short letters 50 pixels high,
# standing on a line 165 pixels down the tile.
SHEET_TILE = (190, 250)
SHEET_BASELINE = 165
SHEET_SHORT_HEIGHT = 50
SHEET_COLUMNS = 7


def sheet_tile(font, key, scale, path):
    # Less the tile's border, which frames it to the sheet's size.
    width, height = (SHEET_TILE[0] - 2) * scale, (SHEET_TILE[1] - 2) * scale
    em = SHEET_SHORT_HEIGHT * scale * 1000 / SHORT
    baseline = (SHEET_BASELINE - 1) * scale
    short_top = baseline - SHEET_SHORT_HEIGHT * scale
    left, right = 5 * scale, width - 6 * scale
    convert(
        "-size", f"{width}x{height}", "xc:white", "-strokewidth", str(scale),
        "-stroke", SHORT_LINE, "-draw", f"line {left},{short_top} {right},{short_top}",
        "-stroke", LINE, "-draw", f"line {left},{baseline} {right},{baseline}",
        "-stroke", "none", "-fill", "black", "-density", "72", "-gravity", "North",
        "-font", font, "-pointsize", f"{em:.2f}",
        "-annotate", f"+0+{baseline - ASCENT * em / 1000:.2f}", key,
        "-gravity", "NorthWest", "-font", TEXT_FONT, "-pointsize", str(18 * scale),
        "-fill", "#b0281e", "-annotate", f"+{7 * scale}+{5 * scale}", key,
        "-bordercolor", "#bbbbbb", "-border", str(scale),
        path,
    )  # fmt: skip


def make_sheet(font, output, scale):
    with tempfile.TemporaryDirectory() as work:
        keys = [chr(code) for code in range(ord("a"), ord("z") + 1)]
        lines = []
        for start in range(0, len(keys), SHEET_COLUMNS):
            parts = []
            for key in keys[start : start + SHEET_COLUMNS]:
                parts.append(os.path.join(work, f"{key}.png"))
                sheet_tile(font, key, scale, parts[-1])
            lines.append(os.path.join(work, f"row{start}.png"))
            row(parts, lines[-1])
        convert(
            "-background", "white", "-gravity", "West", *lines, "-append",
            "-depth", "8", "-strip", output,
        )  # fmt: skip


if __name__ == "__main__":
    arguments = sys.argv[1:]
    if arguments[:1] == ["--sheet"]:
        scale = 1
        if arguments[1:2] == ["--scale"]:
            scale = int(arguments[2])
            arguments = arguments[2:]
        make_sheet(arguments[1], arguments[2], scale)
    else:
        make_chart(arguments[0], arguments[1])
