"""Serves the web program's files from 127.0.0.1 and judges, in Debian's
Chromium (headless), what a learner sees of it:

- the page "Glyphwise!" loads, and the window stands whole in it, every
  control at its place with its caption whole, at page scales 1 and 2;
- a whole turn played by clicks: the draw puts a glyph in Label1, every
  letter shows in Label2, and exactly one of the 26 gives "Yes!", the 25
  others one same other verdict, "Try Again.";
- About opens its box "About Glyphwise." over the window, with its icon,
  text and OK; OK closes it and the drill goes on;
- Quit shows the page's line that the program has ended, with a button
  that starts it again; the close button of the window's title bar (drawn
  by the page) ends it the same way;
- no request leaves the page's folder, and the console holds nothing but
  the lines listed below as Qt's own and harmless.

    check_web_page.py FOLDER PICTURES_DIR

Needs: chromium.
"""

import functools
import http.server
import re
import sys
import tempfile
import threading
import time
from pathlib import Path

from checking import Failure, expect, run_check, trim
from chromium import Browser

VIEW = (1280, 900)
# The client area at 15 twips to the pixel; the page's default font is
# larger than the design's, so the window is too.
DESIGN = (558, 403)
BUTTON_LETTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
ABOUT_TITLE = "About Glyphwise."

# What Qt for WebAssembly may say on the console that is no fault of the
# program's. None so far: every line is a failure until it is listed here
# with the reason it is harmless.
HARMLESS = []


class Layout:
    """Where the controls stand in the client area, in CSS pixels, at the
    scale the window's font gave it: the twips per pixel that give its
    client area of 8370 x 6045 twips."""

    def __init__(self, width, height):
        low = max(8370 / (width + 0.5), 6045 / (height + 0.5))
        high = min(8370 / (width - 0.5), 6045 / (height - 0.5))
        if low > high:
            raise Failure(f"a client area of {width} x {height} is no scale of 8370 x 6045 twips")
        self.twips_per_pixel = (low + high) / 2
        px = self.px
        self.buttons = {"Command1": px(1320, 720, 1935, 855),
                        "Command28": px(5040, 3360, 2415, 495),
                        "Command29": px(2400, 5400, 3615, 495)}
        for index, letter in enumerate(BUTTON_LETTERS):
            self.buttons[letter] = px(480 + 600 * (index % 7), 2880 + 600 * (index // 7), 495, 495)
        # The portrait keeps its own size, 206 x 206 at any font.
        self.image1 = px(4680, 120) + (206, 206)
        self.label2 = px(3480, 4680, 1095, 495)
        frame1 = px(1320, 1920, 1935, 735)
        top = px(240)[0]
        self.label1 = (frame1[0] + 2, frame1[1] + top - 4, frame1[2] - 4, frame1[3] - top + 2)
        frame2 = px(4800, 3960, 2775, 1215)
        top, height = px(480, 375)
        self.label3 = (frame2[0] + 2, frame2[1] + top - 4, frame2[2] - 4, height + 8)

    def px(self, *twips):
        return tuple(round(t / self.twips_per_pixel) for t in twips)


# The program's windows in the page, as Qt for WebAssembly makes them: one
# element each in the shadow root of the page's screen, the title in its
# title bar, the client area (menu bar included) its canvas.
WINDOWS = """(() => {
    const host = document.querySelector('#screen #qt-shadow-container');
    if (!host || !host.shadowRoot) return [];
    return [...host.shadowRoot.querySelectorAll('.qt-window')]
        .filter((w) => w.style.display !== 'none')
        .map((w) => {
            const canvas = w.querySelector('canvas.qt-window-content').getBoundingClientRect();
            const frame = w.getBoundingClientRect();
            const title = w.querySelector('.title-bar');
            return {title: title ? title.innerText : '', x: canvas.x, y: canvas.y,
                    width: canvas.width, height: canvas.height,
                    frame: [frame.x, frame.y, frame.width, frame.height]};
        });
})()"""


def dark(colour):
    return sum(colour) < 3 * 100


def pure_blue(colour):
    return colour[2] > 200 and colour[0] < 60 and colour[1] < 60


class Served(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript"}

    def log_message(self, *args):
        pass


class Window:
    """The program's main window in a page, at CSS pixels; its pictures are
    at device pixels, the scale times as many."""

    def __init__(self, page, scale, found):
        self.page, self.scale = page, scale
        width = round(found["width"])
        # The menu bar takes what the client area leaves of the canvas.
        for menu_bar in range(10, 41):
            try:
                self.layout = Layout(width, round(found["height"]) - menu_bar)
            except Failure:
                continue
            break
        else:
            raise Failure(f"a canvas of {width} x {found['height']} holds no menu bar of 10 to "
                          "40 pixels above a client area of the design's proportions")
        self.menu_bar = menu_bar
        self.client = (width, round(found["height"]) - menu_bar)
        self.origin = (found["x"], found["y"] + self.menu_bar)
        self.found = found

    def click(self, x, y):
        self.page.click(self.origin[0] + x, self.origin[1] + y)
        time.sleep(0.15)

    def click_control(self, rect):
        self.click(rect[0] + rect[2] / 2, rect[1] + rect[3] / 2)

    def picture(self):
        time.sleep(0.15)
        self.shot = self.page.screenshot()
        return self.shot

    def pixel(self, x, y):
        """The colour at client point (x, y), the middle of its device pixels."""
        s = self.scale
        return self.shot.at(int((self.origin[0] + x) * s + s / 2 - 0.5),
                            int((self.origin[1] + y) * s + s / 2 - 0.5))

    def mask(self, rect, is_ink):
        """The ink in a rectangle of the client area, at device pixels,
        trimmed to its extent."""
        x0, y0, w, h = (round(v * self.scale) for v in rect)
        ox, oy = round(self.origin[0] * self.scale), round(self.origin[1] * self.scale)
        rows = ["".join("#" if is_ink(self.shot.at(ox + x, oy + y)) else "."
                        for x in range(x0, x0 + w)) for y in range(y0, y0 + h)]
        return trim(rows)


def windows(page):
    return page.evaluate(WINDOWS)


def load(page, url, scale):
    started = time.monotonic()
    page.go(url)
    page.wait_for("document.title === 'Glyphwise!' && document.readyState === 'complete'",
                  "the page")
    expect("the page's title", page.evaluate("document.title"), "Glyphwise!")
    found = page.wait_for(f"{WINDOWS}.find((w) => w.title === 'Glyphwise!')",
                          "the window \"Glyphwise!\" in the page", timeout=60)
    window = Window(page, scale, found)
    # The first frame: the portrait drawn in the client area.
    x, y, w, h = window.layout.image1
    deadline = time.monotonic() + 30
    while True:
        window.picture()
        if window.pixel(x + w // 2, y + h // 2) != window.pixel(2, 2):
            break
        if time.monotonic() > deadline:
            raise Failure("the window shows no portrait 30 s after it appeared")
    print(f"scale {scale}: the window's first frame {time.monotonic() - started:.2f} s "
          "after the page was asked for")
    return window


def check_layout(window):
    found = window.found
    width, height = window.client
    print(f"scale {window.scale}: a client area of {width} x {height} below a menu bar of "
          f"{window.menu_bar}: {window.layout.twips_per_pixel:.2f} twips to the pixel "
          f"({width / DESIGN[0]:.2f} times the design's {DESIGN[0]} x {DESIGN[1]})")
    if not DESIGN[0] <= width <= 2 * DESIGN[0]:
        raise Failure(f"the client area is {width} pixels wide")
    frame = found["frame"]
    view = window.page.evaluate("[innerWidth, innerHeight]")
    if frame[0] < 0 or frame[1] < 0 or frame[0] + frame[2] > view[0] or frame[1] + frame[3] > view[1]:
        raise Failure(f"the window {frame} does not stand whole in the page {view}")
    screen = window.page.evaluate(
        "(() => { const r = document.getElementById('screen').getBoundingClientRect();"
        " return [r.x, r.y, r.width, r.height]; })()")
    for axis, name in ((0, "across"), (1, "down")):
        margin_before = frame[axis] - screen[axis]
        margin_after = screen[axis] + screen[axis + 2] - frame[axis] - frame[axis + 2]
        if abs(margin_before - margin_after) > 2:
            raise Failure(f"the window is not in the middle of the page {name}: "
                          f"{margin_before} and {margin_after} pixels either side")
    print(f"scale {window.scale}: the window {frame[2]:.0f} x {frame[3]:.0f} stands whole in "
          f"the middle of the page, its menu bar {window.menu_bar} pixels high")

    window.picture()
    background = window.pixel(2, 2)

    def share(points, test):
        points = list(points)
        return sum(1 for p in points if test(window.pixel(*p))) / len(points)

    def edge(x, y, w, h):
        return ([(i, y) for i in range(x, x + w)] + [(i, y + h - 1) for i in range(x, x + w)] +
                [(x, j) for j in range(y, y + h)] + [(x + w - 1, j) for j in range(y, y + h)])

    # The places are known to a pixel, from the measured scale: the edge is
    # looked for one pixel within, the background one pixel beyond.
    controls = list(window.layout.buttons.items()) + [("Image1", window.layout.image1)]
    for name, (x, y, w, h) in controls:
        inside = share(edge(x + 1, y + 1, w - 2, h - 2), lambda c: c != background)
        outside = share(edge(x - 2, y - 2, w + 4, h + 4), lambda c: c == background)
        if inside < 0.9 or outside < 0.9:
            raise Failure(f"scale {window.scale}: {name} is not at {(x, y, w, h)}: {inside:.0%} "
                          f"of its edge is drawn, {outside:.0%} of the ring around it is the "
                          "window's background")
        if name != "Image1":
            inset = 4
            ink = [(i, j) for i in range(x + inset, x + w - inset)
                   for j in range(y + inset, y + h - inset) if dark(window.pixel(i, j))]
            if not ink:
                raise Failure(f"scale {window.scale}: {name} shows no caption")
            left, right = min(i for i, _ in ink), max(i for i, _ in ink)
            top, bottom = min(j for _, j in ink), max(j for _, j in ink)
            if (left <= x + inset or right >= x + w - inset - 1 or top <= y + inset or
                    bottom >= y + h - inset - 1):
                raise Failure(f"scale {window.scale}: {name}'s caption runs into its edge: ink at "
                              f"x {left}..{right}, y {top}..{bottom} in {(x, y, w, h)}")
    x, y, w, h = window.layout.label2
    fill = window.pixel(x + 1, y + h - 2)
    around = share(edge(x - 2, y - 2, w + 4, h + 4), lambda c: c == background)
    if fill == background or around < 0.9:
        raise Failure(f"scale {window.scale}: Label2 is not a box of its own colour at {window.layout.label2}")
    if not window.mask(window.layout.label2, pure_blue):
        raise Failure(f"scale {window.scale}: Label2 shows no \"_\" in blue")
    print(f"scale {window.scale}: every button and Image1 at its place, every caption whole "
          f"({len(window.layout.buttons)} buttons); Label2 in its own colour {fill}")


def check_turn(window, pictures):
    window.click_control(window.layout.buttons["Command1"])
    window.picture()
    glyph = window.mask(window.layout.label1, dark)
    if not glyph:
        raise Failure("the draw put nothing in Label1")
    print(f"the draw shows a glyph of {len(glyph[0])} x {len(glyph)} pixels in Label1")
    verdicts, chosen = {}, {}
    for letter in BUTTON_LETTERS:
        window.click_control(window.layout.buttons[letter])
        window.click_control(window.layout.buttons["Command28"])
        window.picture()
        chosen[letter] = "\n".join(window.mask(window.layout.label2, pure_blue))
        verdicts[letter] = "\n".join(window.mask(window.layout.label3, dark))
        if not chosen[letter] or not verdicts[letter]:
            raise Failure(f"after {letter} and Ask, Label2 or Label3 is empty")
    expect("different letters shown in Label2", len(set(chosen.values())), 26)
    kinds = {}
    for letter, verdict in verdicts.items():
        kinds.setdefault(verdict, []).append(letter)
    if len(kinds) != 2:
        raise Failure(f"the 26 letters gave {len(kinds)} different verdicts, not 2")
    (one, right), (other, wrong) = sorted(kinds.items(), key=lambda kind: len(kind[1]))
    expect("letters with the one verdict", len(right), 1)
    # "Yes!" is four letters and "Try Again." ten: the one verdict is the
    # narrower, by about half.
    width = {text: len(text.split("\n")[0]) for text in (one, other)}
    if not 0.3 < width[one] / width[other] < 0.65:
        raise Failure(f"the one verdict is {width[one]} pixels wide, the other {width[other]}: "
                      "not \"Yes!\" beside \"Try Again.\"")
    print(f"the drawn letter is {right[0]}: it alone gives the narrow verdict (\"Yes!\", "
          f"{width[one]} pixels), the 25 others one wider (\"Try Again.\", {width[other]})")
    window.click_control(window.layout.buttons[right[0]])
    window.click_control(window.layout.buttons["Command28"])
    window.picture().save(pictures / "turn.png")
    return right[0]


def check_about(window, pictures, current):
    window.click(20, -window.menu_bar / 2)
    window.click(24, window.menu_bar / 2 + 4)
    box = window.page.wait_for(f"{WINDOWS}.find((w) => w.title === '{ABOUT_TITLE}')",
                               f"the box \"{ABOUT_TITLE}\"", timeout=10)
    time.sleep(0.3)
    shot = window.picture()
    shot.save(pictures / "about.png")
    frame, main = box["frame"], window.found["frame"]
    if not (main[0] < frame[0] and frame[0] + frame[2] < main[0] + main[2] and
            main[1] < frame[1] and frame[1] + frame[3] < main[1] + main[3]):
        raise Failure(f"the box {frame} does not stand over the window {main}")
    s = window.scale

    def box_pixels(x0, x1, y0, y1, test):
        return [(x, y) for y in range(int((box["y"] + y0) * s), int((box["y"] + y1) * s))
                for x in range(int((box["x"] + x0) * s), int((box["x"] + x1) * s))
                if test(shot.at(x, y))]

    left_part = box["width"] * 0.25
    icon = box_pixels(0, left_part, 0, box["height"] - 30,
                      lambda c: c[2] > 150 and c[2] - c[0] > 60)
    text = box_pixels(left_part, box["width"], 0, box["height"] - 40, dark)
    if not icon or not text:
        raise Failure(f"the box shows {'no icon' if not icon else 'no text'}")
    ink_left = min(x for x, _ in text) / s - box["x"]
    ink_right = max(x for x, _ in text) / s - box["x"]
    # The text is one line of 47 characters, about 300 pixels wide.
    if not 230 < ink_right - ink_left < 400:
        raise Failure(f"the box's text is {ink_right - ink_left:.0f} pixels wide")
    print(f"About opens its box \"{ABOUT_TITLE}\" over the window, with the information icon "
          f"and a line of text {ink_right - ink_left:.0f} pixels wide")
    # The box is modal: a letter clicked behind it (one in the bottom row,
    # below the box) is not chosen.
    before = window.mask(window.layout.label2, pure_blue)
    window.click_control(window.layout.buttons["Z" if current != "Z" else "Y"])
    window.picture()
    if window.mask(window.layout.label2, pure_blue) != before:
        raise Failure("a letter clicked behind the About box was chosen")
    if not any(w["title"] == ABOUT_TITLE for w in windows(window.page)):
        raise Failure("a click on the window behind the box closed the box")
    print("a letter clicked on the window behind the box is not chosen")
    ok = (box["x"] + box["width"] - 50, box["y"] + box["height"] - 22)
    window.page.click(*ok)
    window.page.wait_for(f"!{WINDOWS}.some((w) => w.title === '{ABOUT_TITLE}')",
                         "the box gone after OK", timeout=10)
    print("OK closes it")


def check_drill_goes_on(window):
    window.click_control(window.layout.buttons["Command1"])
    window.click_control(window.layout.buttons["A"])
    window.picture()
    if not window.mask(window.layout.label1, dark):
        raise Failure("after About the draw puts nothing in Label1")
    window.click_control(window.layout.buttons["Command28"])
    window.picture()
    if not window.mask(window.layout.label3, dark):
        raise Failure("after About the professor says nothing")
    print("after About the drill goes on: a draw, a letter, the professor's verdict")


def check_quit(window, pictures):
    window.click_control(window.layout.buttons["Command29"])
    page = window.page
    page.wait_for("!document.getElementById('ended').hidden", "the page's line after Quit",
                  timeout=10)
    expect("the page after Quit", page.evaluate("document.querySelector('#ended p').innerText"),
           "Glyphwise has ended.")
    expect("the window after Quit", windows(page), [])
    page.screenshot().save(pictures / "ended.png")
    expect("the button to start again",
           page.evaluate("document.getElementById('again').innerText"), "Start Glyphwise again")


def check_start_again_and_close(page):
    """The button after Quit starts the program again; the close button of
    the window's title bar ends it as Quit does."""
    button = page.evaluate("(() => { const r = document.getElementById('again')"
                           ".getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2]; })()")
    page.click(*button)
    found = page.wait_for(f"{WINDOWS}.find((w) => w.title === 'Glyphwise!')",
                          "the window again after \"Start Glyphwise again\"", timeout=60)
    print("\"Start Glyphwise again\" starts it again")
    close = page.evaluate("""(() => {
        const host = document.querySelector('#screen #qt-shadow-container');
        const bar = host.shadowRoot.querySelector('.qt-window .title-bar');
        const buttons = bar.querySelectorAll('.image-button');
        const r = buttons[buttons.length - 1].getBoundingClientRect();
        return [r.x + r.width / 2, r.y + r.height / 2];
    })()""")
    if not (found["frame"][0] < close[0] < found["frame"][0] + found["frame"][2]):
        raise Failure(f"the title bar's close button at {close} is not in the window")
    page.click(*close)
    page.wait_for("!document.getElementById('ended').hidden",
                  "the page's line after the title bar's close button", timeout=10)
    expect("the window after its close button", windows(page), [])
    print("the title bar's close button ends it as Quit does, with the same line")


def check_console(page, base):
    page.collect()
    # data: and blob: addresses are made in the page itself (Qt's title bar
    # icons); they fetch nothing.
    foreign = [url for url in page.requests if not url.startswith((base, "data:", "blob:"))]
    if foreign:
        raise Failure(f"the page asked for what is outside its folder: {foreign}")
    print(f"{len(page.requests)} requests, every one in the page's folder {base}")
    said = [line for line in page.console if not any(re.search(h, line) for h in HARMLESS)]
    if said:
        raise Failure("the console says:\n" + "\n".join(said))
    print(f"the console: {len(page.console)} lines, each listed as harmless")


def main():
    folder, pictures = Path(sys.argv[1]), Path(sys.argv[2])
    pictures.mkdir(parents=True, exist_ok=True)
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), functools.partial(Served, directory=str(folder)))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base = f"http://127.0.0.1:{server.server_address[1]}/"
    try:
        with tempfile.TemporaryDirectory() as profile, Browser(profile) as browser:
            page = browser.open_page(*VIEW, 2)
            window = load(page, base, 2)
            window.shot.save(pictures / "window-scale2.png")
            check_layout(window)
            check_console(page, base)

            page = browser.open_page(*VIEW, 1)
            window = load(page, base, 1)
            window.shot.save(pictures / "window.png")
            check_layout(window)
            right = check_turn(window, pictures)
            check_about(window, pictures, right)
            check_drill_goes_on(window)
            check_quit(window, pictures)
            check_start_again_and_close(page)
            check_console(page, base)
    finally:
        server.shutdown()


if __name__ == "__main__":
    run_check(main)
