"""Runs glyphwise.exe under Wine set up as a Windows 11 in dark mode, and
judges from the screen that the window is dark and every text in it reads:

- Qt 6.8 takes Windows' dark mode from AppsUseLightTheme = 0 under
  HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize
  (with high contrast off), but only its Windows 11 style draws with the
  dark palette: on Windows 10 the default style puts the light one back.
  So Wine is told to be Windows 11 (HKCU\\Software\\Wine, Version "win11")
  as well;
- after a turn, every caption, both frame titles, the glyph, the chosen
  letter, the verdict and the menu stand at least 4.5 : 1 from what is
  behind them;
- Label2 keeps its rule: pure blue where it reads, otherwise the blue
  nearest to it that does.

    check_windows_dark.py GLYPHWISE_EXE WINE_PROBE_EXE PICTURES_DIR

Run inside tests/wine_session.sh. Needs: wine, xdotool, ImageMagick.
"""

import subprocess
import sys
import tempfile
from collections import Counter
from pathlib import Path

import check_windows_program as program
from checking import Failure, run_check

READABLE = 4.5
PERSONALIZE = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Themes\Personalize"


def linear(channel):
    channel /= 255
    return channel / 12.92 if channel <= 0.04045 else ((channel + 0.055) / 1.055) ** 2.4


def luminance(colour):
    r, g, b = colour
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b)


def contrast(one, other):
    a, b = sorted((luminance(one), luminance(other)))
    return (b + 0.05) / (a + 0.05)


def text_colours(window, picture, rect):
    """The background of a text (the commonest colour in its rectangle) and
    its text colour (the one there that stands furthest from it)."""
    x0, y0, w, h = rect
    counts = Counter(window.pixel(picture, x, y) for x in range(x0, x0 + w)
                     for y in range(y0, y0 + h))
    background = counts.most_common(1)[0][0]
    text = max(counts, key=lambda colour: contrast(colour, background))
    return background, text


def texts(menu_bar):
    """Where each text stands in the client area."""
    inset = 3
    areas = {name: (x + inset, y + inset, w - 2 * inset, h - 2 * inset)
             for name, (x, y, w, h) in program.BUTTONS.items()}
    # A frame's title stands across its top edge, from a little way in.
    for name, (x, y, w, _) in (("Frame1", program.FRAME1), ("Frame2", program.FRAME2)):
        areas[name] = (x + 12, y - 6, min(80, w - 24), 14)
    areas["Label1"] = program.LABEL1
    areas["Label2"] = program.LABEL2
    areas["Label3"] = program.LABEL3
    areas["about"] = (4, -menu_bar + 2, 50, menu_bar - 4)
    return areas


def check_chosen_letter(background, shown):
    blue = (0, 0, 255)
    if contrast(blue, background) >= READABLE:
        if shown != blue:
            raise Failure(f"Label2 is {shown}, not pure blue, on {background}")
        return "pure blue"
    # Still a blue, and the nearest one that reads: one step nearer pure
    # blue would not.
    r, g, b = shown
    if not (b >= r and b >= g):
        raise Failure(f"Label2 is {shown} on {background}: no longer a blue")
    nearer = (r - 1, g - 1, 255) if r > 0 else (0, 0, min(255, b + 1))
    if contrast(nearer, background) >= READABLE:
        raise Failure(f"Label2 is {shown} on {background}, though {nearer} nearer pure blue reads")
    return "the blue nearest pure blue that reads"


def main():
    exe, program.PROBE, pictures = sys.argv[1], sys.argv[2], Path(sys.argv[3])
    program.WORK = Path(tempfile.mkdtemp())
    pictures.mkdir(parents=True, exist_ok=True)
    program.run("wine", "reg", "add", PERSONALIZE, "/v", "AppsUseLightTheme", "/t", "REG_DWORD",
                "/d", "0", "/f")
    program.run("wine", "reg", "add", r"HKCU\Software\Wine", "/v", "Version", "/d", "win11", "/f")
    program.EXE = exe
    running, found = program.start()
    try:
        width, height = map(int, found["client_size"].split())
        origin_x, origin_y = map(int, found["client_origin"].split())
        menu_bar = height - program.CLIENT[1]
        window = program.Window((origin_x, origin_y + menu_bar))
        program.wait_for_first_frame(window)
        background = window.pixel(program.Picture(), 2, 2)
        if luminance(background) > 0.05:
            raise Failure(f"the window's background {background} is not dark")
        print(f"dark window background: {background}")

        window.click_control(program.BUTTONS["Command1"])
        window.click_control(program.BUTTONS["W"])
        window.click_control(program.BUTTONS["Command28"])
        # Once the program has taken the three clicks: a verdict in Label3.
        picture = window.wait_for("a verdict in Label3", lambda p: window.mask(
            p, program.LABEL3, lambda colour: colour != background))
        # Judged at rest, the pointer off every control: Qt 6.8's Windows 11
        # style fills a button under the pointer with a half-transparent
        # white of its own, which no palette reaches (told below, not judged).
        ask = texts(menu_bar)["Command28"]
        hovered = text_colours(window, picture, ask)
        program.run("xdotool", "mousemove", str(window.origin[0] + 20), str(window.origin[1] + 20))
        try:
            picture = window.wait_for("Command28 drawn at rest", lambda p: text_colours(
                window, p, ask)[0] != hovered[0], timeout=3)
        except Failure:
            picture = program.Picture()  # a style that marks no button under the pointer
        program.save(pictures / "dark-turn.png", window)
        worst = None
        for name, rect in texts(menu_bar).items():
            behind, text = text_colours(window, picture, rect)
            ratio = contrast(behind, text)
            if ratio < READABLE:
                raise Failure(f"{name}: {text} on {behind} is {ratio:.2f} : 1")
            worst = min(worst or (ratio, name), (ratio, name))
            if name == "Label2":
                label2 = f"{check_chosen_letter(behind, text)}, {text} on {behind}"
        print(f"every text reads: the least contrast is {worst[0]:.2f} : 1 ({worst[1]})")
        print(f"Label2 is {label2}, {contrast(*text_colours(window, picture, program.LABEL2)):.2f} : 1")
        print(f"a button under the pointer: {hovered[1]} on {hovered[0]}, "
              f"{contrast(*hovered):.2f} : 1 (Qt's style: not a check)")
        window.click_control(program.BUTTONS["Command29"])
        program.expect_clean_end(running, "Quit in dark mode")
    finally:
        if running.poll() is None:
            running.kill()
        # The rest of the session sees the Windows and the mode it had.
        subprocess.run(["wine", "reg", "delete", r"HKCU\Software\Wine", "/v", "Version", "/f"],
                       capture_output=True)
        subprocess.run(["wine", "reg", "add", PERSONALIZE, "/v", "AppsUseLightTheme", "/t",
                        "REG_DWORD", "/d", "1", "/f"], capture_output=True)


if __name__ == "__main__":
    run_check(main)
