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
  printing nothing;
- at 120, 144 and 168 dots per inch (Windows' 125, 150 and 175 % scaling),
  each on a Wine server started at that figure: the window scaled by the
  program itself, wholly on the screen, every button's and frame's border
  drawn whole on all four sides where the twips put it, the letter buttons'
  gaps even, every button's caption inside its edge, the portrait holding
  nine tenths of the detail of its 3x drawing resampled to its pixels with
  Lanczos' filter.

    check_windows_program.py GLYPHWISE_EXE WINE_PROBE_EXE PICTURES_DIR

Run inside tests/wine_session.sh. Needs: wine, xdotool, wmctrl, ImageMagick.
"""

import math
import subprocess
import sys
import time
from pathlib import Path

from checking import Failure, expect, trim
from form_design import DESIGN, LETTER_BUTTONS, twips

TITLE = "Glyphwise!"
TWIPS_PER_PIXEL = DESIGN["twips_per_pixel"]


def px(*twips_given):
    """Twips as pixels at 96 dots per inch, the design's own scale."""
    return tuple(t // TWIPS_PER_PIXEL for t in twips_given)


DESIGN_CLIENT_TWIPS = tuple(DESIGN["client"])
CLIENT = px(*DESIGN_CLIENT_TWIPS)
CLIENT_ORIGIN = px(*DESIGN["opening"])
# The caption font's points in pixels at 96 dots per inch.
LABEL_FONT = (DESIGN["caption_font"][0], round(DESIGN["caption_font"][1] * 96 / 72))

BUTTON_LETTERS = "".join(LETTER_BUTTONS)
LETTERS_PER_ROW = DESIGN["letters_per_row"]
BUTTON_TWIPS = {name: twips(name) for name in ("Command1", "Command28", "Command29")}
for letter in BUTTON_LETTERS:
    BUTTON_TWIPS[letter] = twips(letter)
BUTTONS = {name: px(*place) for name, place in BUTTON_TWIPS.items()}
FRAME_TWIPS = {name: twips(name) for name in ("Frame1", "Frame2")}
IMAGE1 = px(*twips("Image1"))
LABEL2 = px(*twips("Label2"))
FRAME1 = px(*FRAME_TWIPS["Frame1"])
_LABEL1_TOP = px(twips("Label1")[1])[0]
LABEL1 = (FRAME1[0], FRAME1[1] + _LABEL1_TOP, FRAME1[2], FRAME1[3] - _LABEL1_TOP)
FRAME2 = px(*FRAME_TWIPS["Frame2"])
_LABEL3 = px(*twips("Label3"))
LABEL3 = (FRAME2[0] + _LABEL3[0], FRAME2[1] + _LABEL3[1]) + _LABEL3[2:]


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

    def wait_for(self, what, test, timeout=20):
        """The first screenshot that passes test, taken as the program draws."""
        deadline = time.monotonic() + timeout
        while True:
            picture = Picture()
            if test(picture):
                return picture
            if time.monotonic() > deadline:
                raise Failure(f"{what} not within {timeout} s")
            time.sleep(0.05)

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


def wait_for_first_frame(window, portrait=IMAGE1):
    """Waits up to 20 s for the window's first frame: the portrait, at its
    place in the window's pixels, shown."""
    x, y, w, h = portrait
    window.wait_for("the window's portrait",
                    lambda p: window.pixel(p, x + w // 2, y + h // 2) != window.pixel(p, 2, 2))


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
    picture = window.wait_for("a glyph in Label1 after the draw",
                              lambda p: window.mask(p, LABEL1, dark))
    glyph = window.mask(picture, LABEL1, dark)
    print(f"the draw shows a glyph of {len(glyph[0])} x {len(glyph)} pixels in Label1")
    yes, try_again = drawn_by_windows("Yes!"), drawn_by_windows("Try Again.")
    chosen = {letter: drawn_by_windows(letter.lower()) for letter in BUTTON_LETTERS}

    def choose(letter):
        """Presses a letter and returns the screenshot that shows it chosen. The program takes
        presses in turn, so there the verdict asked for before it is drawn too."""
        window.click_control(BUTTONS[letter])
        return window.wait_for(f"Label2 showing {letter}",
                               lambda p: window.mask(p, LABEL2, pure_blue) == chosen[letter])

    verdicts = {}
    # Each letter chosen and asked about; the verdict read once the next letter shows, and the
    # last one's once the first is chosen again.
    for asked, letter in zip(BUTTON_LETTERS, BUTTON_LETTERS[1:] + BUTTON_LETTERS[:1]):
        if asked == BUTTON_LETTERS[0]:
            choose(asked)
        window.click_control(BUTTONS["Command28"])
        picture = choose(letter)
        verdict = window.mask(picture, LABEL3, dark)
        verdicts[asked] = "Yes!" if verdict == yes else "Try Again." if verdict == try_again else None
        if verdicts[asked] is None:
            raise Failure(f"Label3 after {asked} shows neither \"Yes!\" nor \"Try Again.\" "
                          f"in {LABEL_FONT[0]}:\n" + "\n".join(verdict))
    right = [letter for letter, v in verdicts.items() if v == "Yes!"]
    expect("letters the professor says \"Yes!\" to", len(right), 1)
    print(f"the drawn letter is {right[0]}; the 25 others give \"Try Again.\"; Label2 and Label3 "
          f"are drawn in {LABEL_FONT[0]}, as Windows draws it")
    # The window in the middle of a turn, the right letter chosen.
    choose(right[0])
    window.click_control(BUTTONS["Command28"])
    window.wait_for("\"Yes!\" in Label3", lambda p: window.mask(p, LABEL3, dark) == yes)
    save(pictures / "turn.png", window)


def save(path, window):
    x, y = window.origin
    run("import", "-window", "root", "-crop", f"{CLIENT[0] + 16}x{CLIENT[1] + 70}+{x - 8}+{y - 50}",
        str(path))


def check_about(window, menu_bar, pictures):
    # The menu opens over the window's top left corner, where its item stands.
    item = (24, 12)
    corner = [(x, y) for x in range(60) for y in range(24)]

    def drawn(picture):
        return [window.pixel(picture, x, y) for x, y in corner]

    before = drawn(Picture())
    window.click(20, -menu_bar // 2)
    window.wait_for("the menu open over the window", lambda p: drawn(p) != before)
    window.click(*item)
    box = probe("window", "About Glyphwise.")
    print(f"About opens its box \"About Glyphwise.\" at {box['client_origin']}")
    run("xdotool", "key", "ctrl+c")
    # The box copies its title and text once it takes the key; while it
    # writes, the clipboard is its own.
    deadline = time.monotonic() + 20
    while True:
        try:
            text = run("wine", PROBE, "clipboard").replace("\r", "")
        except subprocess.CalledProcessError:
            text = ""
        if "About Glyphwise." in text or time.monotonic() > deadline:
            break
        time.sleep(0.1)
    if "About Glyphwise." not in text or "Glyphwise was written in Quillform by Orvandel." not in text:
        raise Failure(f"the About box reads {text!r}")
    # Drawn by now: it has taken a key.
    run("import", "-window", "root", str(pictures / "about.png"))
    print("its title and text: \"About Glyphwise.\", "
          "\"Glyphwise was written in Quillform by Orvandel.\"")
    run("xdotool", "key", "Return")
    probe("gone", "About Glyphwise.")
    print("Return on its OK button closes it")


# Windows' 125, 150 and 175 % display scaling, as Wine's LogPixels.
SCALED_DPIS = (120, 144, 168)


def restart_wine_at(dpi):
    """Wine takes the screen's dots per inch from its registry when its server starts; a
    program started later on a running server still sees the old figure for the monitor."""
    run("wine", "reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels", "/t",
        "REG_DWORD", "/d", str(dpi), "/f")
    run("wineserver", "-k")
    run("wineserver", "-w")
    quiet = {"stdin": subprocess.DEVNULL, "stdout": subprocess.DEVNULL,
             "stderr": subprocess.DEVNULL}
    subprocess.Popen(["wineserver", "--persistent", "--foreground"], **quiet)
    subprocess.run(["wineboot"], check=True, **quiet)


def device_step(ratio):
    """The fewest logical pixels that make whole device pixels, as the window rounds its edges."""
    return next((s for s in (1, 2, 3, 4) if abs(s * ratio - round(s * ratio)) < 1e-6), 1)


class ScaledLayout:
    """Where the twips put a control on a scaled screen, in device pixels of the client area
    below the menu bar, to within the few pixels that the program's chosen scale and its
    rounding to whole device pixels leave open."""

    def __init__(self, ratio, client_width):
        self.ratio = ratio
        self.twips_per_pixel = DESIGN_CLIENT_TWIPS[0] * ratio / client_width
        # Half a device step of rounding each way, and what the width leaves open of the
        # scale at the window's far side.
        self.slack = math.ceil(device_step(ratio) * ratio / 2) + 2

    def rect(self, twips):
        x, y, w, h = (t / self.twips_per_pixel * self.ratio for t in twips)
        return round(x), round(y), round(w), round(h)


def border_line(window, picture, points, background):
    drawn = sum(1 for p in points if window.pixel(picture, *p) != background)
    return drawn * 10 >= len(points) * 9


def find_borders(window, picture, rect, layout, background, frame):
    """The device pixel of each side's border line nearest to where the twips put it, or None
    where no line runs along that side (its corners aside) within the layout's slack. The
    outermost line found is the border: the style may draw a second, inner one."""
    x, y, w, h = rect
    corner, slack = math.ceil(4 * layout.ratio) + layout.slack, layout.slack
    across = range(x + corner, x + w - corner)
    if frame:
        # A frame's top line runs through its caption, in the frame's upper half.
        down = range(y + h // 2, y + h - corner)
    else:
        down = range(y + corner, y + h - corner)

    def first(offsets, line):
        return next((o for o in offsets if border_line(window, picture, line(o), background)),
                    None)

    outward = range(-slack, slack + 1)
    inward = range(slack, -slack - 1, -1)
    bottom = first(inward, lambda o: [(i, y + h - 1 + o) for i in across])
    right = first(inward, lambda o: [(x + w - 1 + o, j) for j in down])
    left = first(outward, lambda o: [(x + o, j) for j in down])
    if frame:
        # Beside the caption, at the frame's right end.
        beside = range(x + w - corner - round(8 * layout.ratio), x + w - corner)
        top = first(range(-slack, h // 2), lambda o: [(i, y + o) for i in beside])
    else:
        top = first(outward, lambda o: [(i, y + o) for i in across])
    return {"left": None if left is None else x + left,
            "top": None if top is None else y + top,
            "right": None if right is None else x + w - 1 + right,
            "bottom": None if bottom is None else y + h - 1 + bottom}


def caption_fault(window, picture, name, edges, ratio):
    """Why a button's caption is not whole inside its border and focus frame, if it is not."""
    inset = math.ceil(3 * ratio)
    left, top = edges["left"] + inset, edges["top"] + inset
    right, bottom = edges["right"] - inset, edges["bottom"] - inset
    ink = [(i, j) for i in range(left, right + 1) for j in range(top, bottom + 1)
           if dark(window.pixel(picture, i, j))]
    if not ink:
        return f"{name} shows no caption"
    ink_left, ink_right = min(i for i, _ in ink), max(i for i, _ in ink)
    ink_top, ink_bottom = min(j for _, j in ink), max(j for _, j in ink)
    if ink_left <= left or ink_right >= right or ink_top <= top or ink_bottom >= bottom:
        return (f"{name}'s caption runs into its edge: ink at x {ink_left}..{ink_right}, "
                f"y {ink_top}..{ink_bottom} inside {left}..{right}, {top}..{bottom}")
    return None


def gap_faults(found, layout):
    """Letter buttons stand apart by the same twips in rows and columns; on the screen every gap
    is the same to within one device step, and none closes."""
    faults = []
    tolerance = math.ceil(device_step(layout.ratio) * layout.ratio)
    for axis, (near, far) in (("row", ("right", "left")), ("column", ("bottom", "top"))):
        gaps = []
        for index, letter in enumerate(BUTTON_LETTERS):
            following = index + 1 if axis == "row" else index + LETTERS_PER_ROW
            last_in_row = index % LETTERS_PER_ROW == LETTERS_PER_ROW - 1
            if (axis == "row" and last_in_row) or following >= len(BUTTON_LETTERS):
                continue
            gaps.append((found[BUTTON_LETTERS[following]][far] - found[letter][near] - 1,
                         letter + BUTTON_LETTERS[following]))
        smallest, largest = min(gaps), max(gaps)
        if smallest[0] < 1 or largest[0] - smallest[0] > tolerance:
            faults.append(f"gaps between letter buttons in a {axis} run from {smallest[0]} "
                          f"({smallest[1]}) to {largest[0]} ({largest[1]}) device pixels")
    return faults


def check_scaled_screen(dpi, pictures):
    """The program started on a screen of the given dots per inch, judged from the pixels."""
    restart_wine_at(dpi)
    program, found = start()
    try:
        expect(f"dots per inch at {dpi}", found["dpi"], str(dpi))
        # The program scales itself, aware of the monitor's dots per inch, rather than
        # being enlarged by Wine as a program unaware of them would be.
        expect(f"the window's dots per inch at {dpi}", found["window_dpi"], str(dpi))
        ratio = dpi / 96
        client_size = tuple(map(int, found["client_size"].split()))
        origin_x, origin_y = map(int, found["client_origin"].split())
        layout = ScaledLayout(ratio, client_size[0])
        window, picture = first_frame_below_menu_bar(origin_x, origin_y, client_size,
                                                     layout.rect(twips("Image1")))
        menu_bar = window.origin[1] - origin_y
        run("import", "-window", "root", "-crop",
            f"{client_size[0] + 16}x{client_size[1] + 40}+{max(0, origin_x - 8)}+"
            f"{max(0, origin_y - 32)}", str(pictures / f"start-{dpi}dpi.png"))
        faults = screen_faults(picture, origin_x, origin_y, client_size)
        background = window.pixel(picture, 2, 2)
        borders = {}
        for name, placed in list(BUTTON_TWIPS.items()) + list(FRAME_TWIPS.items()):
            edges = find_borders(window, picture, layout.rect(placed), layout, background,
                                 name in FRAME_TWIPS)
            missing = [side for side, at in edges.items() if at is None]
            if missing:
                faults.append(f"{name} near {layout.rect(placed)}: no border along its "
                              f"{', '.join(missing)}")
                continue
            borders[name] = edges
            if name in BUTTON_TWIPS:
                fault = caption_fault(window, picture, name, edges, ratio)
                if fault:
                    faults.append(fault)
        fault = portrait_fault(window, picture, layout, background, pictures, dpi)
        if fault:
            faults.append(fault)
        if all(letter in borders for letter in BUTTON_LETTERS):
            faults += gap_faults(borders, layout)
        if faults:
            raise Failure(f"at {dpi} dpi ({pictures / f'start-{dpi}dpi.png'}):\n" +
                          "\n".join(faults))
        print(f"at {dpi} dpi (ratio {ratio:g}): client area {client_size[0]} x {client_size[1]} "
              f"device pixels at {origin_x},{origin_y}, menu bar {menu_bar}, "
              f"{layout.twips_per_pixel:.2f} twips to a "
              f"logical pixel; every button's and frame's border whole on all four sides, the "
              f"letter buttons' gaps even, every button's caption inside its edge, the portrait "
              f"sharp")
        run("wmctrl", "-c", TITLE)
        expect_clean_end(program, f"close at {dpi} dpi")
    finally:
        if program.poll() is None:
            program.kill()


ASSETS = Path(__file__).resolve().parent.parent / "assets"


def detail(grey, width, height):
    """The mean gradient magnitude of grey levels (forward differences), 2 pixels of the edge
    left out."""
    total, count = 0.0, 0
    for y in range(2, height - 3):
        for x in range(2, width - 3):
            here = grey[y * width + x]
            total += math.hypot(grey[y * width + x + 1] - here, grey[(y + 1) * width + x] - here)
            count += 1
    return total / count


def grey_levels(command):
    data = subprocess.run(command + ["-colorspace", "gray", "-depth", "8", "gray:-"],
                          check=True, capture_output=True).stdout
    return list(data)


def portrait_fault(window, picture, layout, background, pictures, dpi):
    """Why the portrait shown is soft, if it is: as a viewer compares it, it must keep nine
    tenths of the detail of the 3x drawing resampled to its pixels with Lanczos' filter."""
    x, y, w, h = layout.rect(twips("Image1"))
    slack = layout.slack

    def drawn(points):
        return sum(1 for p in points if window.pixel(picture, *p) != background) * 2 > len(points)

    columns = [i for i in range(x - slack, x + w + slack)
               if drawn([(i, j) for j in range(y + h // 4, y + 3 * h // 4)])]
    rows = [j for j in range(y - slack, y + h + slack)
            if drawn([(i, j) for i in range(x + w // 4, x + 3 * w // 4)])]
    if not columns or not rows:
        return "no portrait where the twips put it"
    left, top = window.origin[0] + columns[0], window.origin[1] + rows[0]
    width, height = columns[-1] - columns[0] + 1, rows[-1] - rows[0] + 1
    shown = pictures / f"portrait-{dpi}dpi.png"
    subprocess.run(["import", "-window", "root", "-crop", f"{width}x{height}+{left}+{top}",
                    str(shown)], check=True)
    size = f"{width}x{height}!"
    found = detail(grey_levels(["convert", str(shown)]), width, height)
    best = detail(grey_levels(["convert", str(ASSETS / "professor@3x.gif"), "-filter",
                               "Lanczos", "-resize", size]), width, height)
    print(f"at {dpi} dpi the portrait is {width} x {height} device pixels, detail {found:.2f}: "
          f"the 3x drawing resampled with Lanczos' filter {best:.2f} ({found / best:.2f} of it)")
    if found < 0.9 * best:
        return (f"the portrait is soft: detail {found:.2f}, less than nine tenths of the 3x "
                f"drawing resampled with Lanczos' filter ({best:.2f})")
    return None


def first_frame_below_menu_bar(origin_x, origin_y, client_size, portrait):
    """The window's client area below its menu bar, and the screenshot of its first frame, in
    which the portrait is shown (within 20 s)."""
    x, y, w, h = portrait
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline:
        picture = Picture()
        window = Window((origin_x, origin_y + menu_bar_height(picture, origin_x, origin_y,
                                                              client_size)))
        if window.origin[1] > origin_y and \
                window.pixel(picture, x + w // 2, y + h // 2) != window.pixel(picture, 2, 2):
            return window, picture
        time.sleep(0.2)
    raise Failure("the window shows no menu bar and portrait 20 s after it opened")


def menu_bar_height(picture, origin_x, origin_y, client_size):
    """Wine draws the menu bar in its own font at the screen's dots per inch: it ends where the
    window's background, as at its bottom corner, begins."""
    background = picture.at(origin_x + 2, origin_y + client_size[1] - 3)
    return next((y for y in range(client_size[1] // 4)
                 if picture.at(origin_x + 2, origin_y + y) == background), 0)


def screen_faults(picture, origin_x, origin_y, client_size):
    """The window wholly on the screen, with room above it for the window manager's title bar
    (which Wine's dots per inch leave as it is)."""
    title_bar = 18
    if (origin_x < 0 or origin_y < title_bar or origin_x + client_size[0] > picture.width or
            origin_y + client_size[1] > picture.height):
        return [f"the client area {client_size} at {origin_x},{origin_y} with a title bar of at "
                f"least {title_bar} pixels is not inside the {picture.width} x {picture.height} "
                f"screen"]
    return []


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

        for dpi in SCALED_DPIS:
            check_scaled_screen(dpi, pictures)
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
