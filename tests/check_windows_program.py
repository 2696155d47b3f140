"""Runs glyphwise.exe under Wine, as a Windows user would, and judges what
Windows says of it and what the screen shows:

- the version record and the icons, read from the .exe by Windows' own
  version and resource functions;
- the window "Glyphwise!" at its place with a client area of 558 x 403
  pixels at 96 dots per inch, its icons, every control at its place and
  every caption whole;
- a whole turn played by clicks: the draw puts a glyph in Label1; a wrong
  letter and the professor give "Try Again.", the right one "Yes!", and
  Label2 and Label3 are drawn in "MS Sans Serif" (compared pixel for pixel
  with the same text drawn by Windows in that font);
- About opens its box with its title and text (copied out of the box as
  Windows' message boxes allow) and closes;
- Quit, and a close through the window manager, end it with status 0,
  printing nothing.

    check_windows_program.py GLYPHWISE_EXE WINE_PROBE_EXE PICTURES_DIR

Run inside tests/wine_session.sh. Needs: wine, xdotool, wmctrl, ImageMagick.
"""

import subprocess
import sys
import time
from pathlib import Path

from checking import Failure, expect, trim

TITLE = "Glyphwise!"
CLIENT = (558, 403)
CLIENT_ORIGIN = (1200 // 15, 1860 // 15)
LABEL_FONT = ("MS Sans Serif", 18)  # 13.5 points at 96 dots per inch


def px(*twips):
    return tuple(t // 15 for t in twips)


BUTTON_LETTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
BUTTONS = {"Command1": px(1320, 720, 1935, 855), "Command28": px(5040, 3360, 2415, 495),
           "Command29": px(2400, 5400, 3615, 495)}
for index, letter in enumerate(BUTTON_LETTERS):
    BUTTONS[letter] = px(480 + 600 * (index % 7), 2880 + 600 * (index // 7), 495, 495)
IMAGE1 = px(4680, 120, 3090, 3090)
LABEL2 = px(3480, 4680, 1095, 495)
FRAME1 = px(1320, 1920, 1935, 735)
LABEL1 = (FRAME1[0], FRAME1[1] + 16, FRAME1[2], FRAME1[3] - 16)
FRAME2 = px(4800, 3960, 2775, 1215)
LABEL3 = (FRAME2[0], FRAME2[1] + 32, 185, 25)


def run(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


def probe(*args):
    """What wine_probe prints, as a dict of its "key: value" lines."""
    out = run("wine", PROBE, *args)
    return dict(line.split(": ", 1) for line in out.splitlines() if ": " in line)


class Picture:
    """A screenshot of the screen, as rows of (r, g, b)."""

    def __init__(self):
        data = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"],
                              check=True, capture_output=True).stdout
        fields = data.split(maxsplit=4)
        self.width, self.height = int(fields[1]), int(fields[2])
        self.data = fields[4]

    def at(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.data[i:i + 3])


class Window:
    def __init__(self, origin):
        self.origin = origin

    def click(self, x, y):
        run("xdotool", "mousemove", str(self.origin[0] + x), str(self.origin[1] + y), "click", "1")
        time.sleep(0.3)

    def click_control(self, rect):
        self.click(rect[0] + rect[2] // 2, rect[1] + rect[3] // 2)

    def pixel(self, picture, x, y):
        return picture.at(self.origin[0] + x, self.origin[1] + y)

    def mask(self, picture, rect, is_ink):
        """The ink in a rectangle of the client area, trimmed to its extent."""
        x0, y0, w, h = rect
        rows = ["".join("#" if is_ink(self.pixel(picture, x, y)) else "." for x in range(x0, x0 + w))
                for y in range(y0, y0 + h)]
        return trim(rows)


def drawn_by_windows(text):
    out = run("wine", PROBE, "text", LABEL_FONT[0], str(LABEL_FONT[1]), text)
    return trim([line.rstrip("\r") for line in out.splitlines()])


def dark(colour):
    return sum(colour) < 3 * 100


def pure_blue(colour):
    return colour == (0, 0, 255)


def wait_for_first_frame(window):
    """Waits up to 20 s for the window's first frame: the portrait shown."""
    x, y, w, h = IMAGE1
    for _ in range(100):
        picture = Picture()
        if window.pixel(picture, x + w // 2, y + h // 2) != window.pixel(picture, 2, 2):
            return
        time.sleep(0.2)
    raise Failure("the window shows no portrait 20 s after it opened")


def start():
    output = open(WORK / "output", "w")
    program = subprocess.Popen(["wine", EXE], stdout=output, stderr=subprocess.STDOUT)
    found = probe("window", TITLE)
    return program, found


def expect_clean_end(program, moment):
    try:
        status = program.wait(timeout=10)
    except subprocess.TimeoutExpired:
        program.kill()
        raise Failure(f"{moment}: still running 10 s later")
    printed = (WORK / "output").read_text()
    if status != 0 or printed:
        raise Failure(f"{moment}: ended with status {status}, printing {printed!r}")
    print(f"{moment}: ended with status 0, printed nothing")


def check_file():
    record = probe("version", EXE)
    expect("file version", record["file_version"], "1.0.0.0")
    expect("product version", record["product_version"], "1.0.0.0")
    expect("translation", record["translation"], "0409 1200")
    expect("FileVersion", record["FileVersion"], "1.00")
    expect("ProductVersion", record["ProductVersion"], "1.00")
    groups = [v for k, v in (line.split(": ", 1) for line in
              run("wine", PROBE, "icons", EXE).splitlines() if ": " in line) if k == "icon_group"]
    expect("icon groups", groups, ["16x16/16x16 32x32/32x32"])
    imports = run("x86_64-w64-mingw32-objdump", "-p", EXE)
    dlls = sorted(line.split(":", 1)[1].strip().lower() for line in imports.splitlines()
                  if "DLL Name:" in line)
    runtime = [d for d in dlls if d.startswith(("libstdc++", "libgcc", "libwinpthread", "qt6"))]
    expect("DLLs beside the system's", runtime, [])
    print(f"imports only Windows' own: {', '.join(dlls)}")


def check_layout(window, picture):
    background = window.pixel(picture, 2, 2)
    print(f"window background: {background}")

    def share(points, test):
        points = list(points)
        return sum(1 for p in points if test(window.pixel(picture, *p))) / len(points)

    def edge(x, y, w, h):
        return ([(i, y) for i in range(x, x + w)] + [(i, y + h - 1) for i in range(x, x + w)] +
                [(x, j) for j in range(y, y + h)] + [(x + w - 1, j) for j in range(y, y + h)])

    for name, (x, y, w, h) in list(BUTTONS.items()) + [("Image1", IMAGE1)]:
        inside = share(edge(x, y, w, h), lambda c: c != background)
        outside = share(edge(x - 1, y - 1, w + 2, h + 2), lambda c: c == background)
        if inside < 0.9 or outside < 0.9:
            raise Failure(f"{name} is not at {(x, y, w, h)}: {inside:.0%} of its edge is drawn, "
                          f"{outside:.0%} of the ring around it is the window's background")
        if name != "Image1":
            # The caption stands whole inside the button's edge and the focus
            # frame within it.
            inset = 3
            ink = [(i, j) for i in range(x + inset, x + w - inset)
                   for j in range(y + inset, y + h - inset) if dark(window.pixel(picture, i, j))]
            if not ink:
                raise Failure(f"{name} shows no caption")
            left, right = min(i for i, _ in ink), max(i for i, _ in ink)
            top, bottom = min(j for _, j in ink), max(j for _, j in ink)
            if (left <= x + inset or right >= x + w - inset - 1 or top <= y + inset or
                    bottom >= y + h - inset - 1):
                raise Failure(f"{name}'s caption runs into its edge: ink at x {left}..{right}, "
                              f"y {top}..{bottom} in {(x, y, w, h)}")
    print(f"every button and Image1 at its place, every caption whole ({len(BUTTONS)} buttons)")

    x, y, w, h = LABEL2
    fill = window.pixel(picture, x + 1, y + h - 2)
    filled = share([(i, j) for i in range(x, x + w) for j in range(y, y + h)],
                   lambda c: c == fill or pure_blue(c))
    around = share(edge(x - 1, y - 1, w + 2, h + 2), lambda c: c == background)
    if fill == background or filled < 1 or around < 0.9:
        raise Failure(f"Label2 is not a box of its own colour at {LABEL2}")
    print(f"Label2 at its place in its own colour {fill}")
    expect("Label2 at start", window.mask(picture, LABEL2, pure_blue), drawn_by_windows("_"))


def check_turn(window, pictures):
    window.click_control(BUTTONS["Command1"])
    picture = Picture()
    glyph = window.mask(picture, LABEL1, dark)
    if not glyph:
        raise Failure("the draw put nothing in Label1")
    print(f"the draw shows a glyph of {len(glyph[0])} x {len(glyph)} pixels in Label1")
    yes, try_again = drawn_by_windows("Yes!"), drawn_by_windows("Try Again.")
    verdicts = {}
    shot = None
    for letter in BUTTON_LETTERS:
        window.click_control(BUTTONS[letter])
        window.click_control(BUTTONS["Command28"])
        picture = Picture()
        expect(f"Label2 after {letter}", window.mask(picture, LABEL2, pure_blue),
               drawn_by_windows(letter.lower()))
        verdict = window.mask(picture, LABEL3, dark)
        verdicts[letter] = "Yes!" if verdict == yes else "Try Again." if verdict == try_again else None
        if verdicts[letter] is None:
            raise Failure(f"Label3 after {letter} shows neither \"Yes!\" nor \"Try Again.\" "
                          f"in {LABEL_FONT[0]}:\n" + "\n".join(verdict))
        if verdicts[letter] == "Yes!":
            shot = picture
    right = [letter for letter, v in verdicts.items() if v == "Yes!"]
    expect("letters the professor says \"Yes!\" to", len(right), 1)
    print(f"the drawn letter is {right[0]}; the 25 others give \"Try Again.\"; Label2 and Label3 "
          f"are drawn in {LABEL_FONT[0]}, as Windows draws it")
    # The window in the middle of a turn, the right letter chosen.
    window.click_control(BUTTONS[right[0]])
    window.click_control(BUTTONS["Command28"])
    save(pictures / "turn.png", window)
    return shot


def save(path, window):
    x, y = window.origin
    run("import", "-window", "root", "-crop", f"{CLIENT[0] + 16}x{CLIENT[1] + 70}+{x - 8}+{y - 50}",
        str(path))


def check_about(window, menu_bar, pictures):
    window.click(20, -menu_bar // 2)
    window.click(24, 12)
    box = probe("window", "About Glyphwise.")
    print(f"About opens its box \"About Glyphwise.\" at {box['client_origin']}")
    time.sleep(0.5)
    run("import", "-window", "root", str(pictures / "about.png"))
    run("xdotool", "key", "ctrl+c")
    time.sleep(0.3)
    text = run("wine", PROBE, "clipboard").replace("\r", "")
    if "About Glyphwise." not in text or "Glyphwise was written in Quillform by Orvandel." not in text:
        raise Failure(f"the About box reads {text!r}")
    print("its title and text: \"About Glyphwise.\", "
          "\"Glyphwise was written in Quillform by Orvandel.\"")
    run("xdotool", "key", "Return")
    probe("gone", "About Glyphwise.")
    print("Return on its OK button closes it")


def main():
    global EXE, PROBE, WORK
    EXE, PROBE, pictures = sys.argv[1], sys.argv[2], Path(sys.argv[3])
    WORK = Path(subprocess.run(["mktemp", "-d"], check=True, capture_output=True,
                               text=True).stdout.strip())
    pictures.mkdir(parents=True, exist_ok=True)
    programs = []
    try:
        check_file()
        expect("MS Sans Serif in the prefix", probe("font", LABEL_FONT[0])["font"],
               f"{LABEL_FONT[0]} raster")

        program, found = start()
        programs.append(program)
        expect("dots per inch", found["dpi"], "96")
        width, height = map(int, found["client_size"].split())
        origin_x, origin_y = map(int, found["client_origin"].split())
        # The menu bar is part of Windows' client area; the design's client
        # area is the rest, below it.
        menu_bar = height - CLIENT[1]
        expect("client area", (width, height - menu_bar), CLIENT)
        if not 10 <= menu_bar <= 40:
            raise Failure(f"the menu bar is {menu_bar} pixels high")
        expect("client area's top-left corner on screen", (origin_x, origin_y + menu_bar),
               CLIENT_ORIGIN)
        window = Window((origin_x, origin_y + menu_bar))
        wait_for_first_frame(window)
        save(pictures / "start.png", window)
        check_layout(window, Picture())
        check_turn(window, pictures)
        check_about(window, menu_bar, pictures)
        window.click_control(BUTTONS["Command29"])
        expect_clean_end(program, "Quit after a turn")

        program, _ = start()
        programs.append(program)
        wait_for_first_frame(window)
        run("wmctrl", "-c", TITLE)
        expect_clean_end(program, "close through the window manager")
    except (Failure, subprocess.CalledProcessError, KeyError) as failure:
        detail = getattr(failure, "stderr", "") or ""
        print(f"FAIL: {failure} {detail}", file=sys.stderr)
        return 1
    finally:
        for program in programs:
            if program.poll() is None:
                program.kill()
    return 0


if __name__ == "__main__":
    sys.exit(main())
