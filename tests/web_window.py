"""What the web checks share, in any browser: the zip's files served from
127.0.0.1, the program's window found in the page and read at its scale, and
a whole turn played on it. A page is any object with go, evaluate, wait_for,
click and screenshot (tests/chromium.py, tests/webdriver.py)."""

import functools
import http.server
import threading
import time

from checking import Failure, expect, trim
from form_design import DESIGN, LETTER_BUTTONS, twips

BUTTON_LETTERS = "".join(LETTER_BUTTONS)
ABOUT_TITLE = "About Glyphwise."
CLIENT_TWIPS = DESIGN["client"]
PORTRAIT_TWIPS = twips("Image1")[2]


class Layout:
    """Where the controls stand in the client area, in CSS pixels, at the
    scale the window was fitted to: the twips per pixel that give its client
    area of the design's twips."""

    def __init__(self, width, height):
        client_width, client_height = CLIENT_TWIPS
        low = max(client_width / (width + 0.5), client_height / (height + 0.5))
        high = min(client_width / (width - 0.5), client_height / (height - 0.5))
        if low > high:
            raise Failure(f"a client area of {width} x {height} is no scale of "
                          f"{client_width} x {client_height} twips")
        self.twips_per_pixel = (low + high) / 2
        px = self.px
        self.buttons = {name: px(*twips(name)) for name in ("Command1", "Command28", "Command29")}
        for letter in BUTTON_LETTERS:
            self.buttons[letter] = px(*twips(letter))
        # The portrait grows and shrinks with the page's window.
        side = round(PORTRAIT_TWIPS / self.twips_per_pixel)
        self.image1 = px(*twips("Image1")[:2]) + (side, side)
        self.label2 = px(*twips("Label2"))
        frame1 = px(*twips("Frame1"))
        top = px(twips("Label1")[1])[0]
        self.label1 = (frame1[0] + 2, frame1[1] + top - 4, frame1[2] - 4, frame1[3] - top + 2)
        frame2 = px(*twips("Frame2"))
        top, height = px(*twips("Label3")[1::2])
        self.label3 = (frame2[0] + 2, frame2[1] + top - 4, frame2[2] - 4, height + 8)

    def px(self, *measures):
        return tuple(round(t / self.twips_per_pixel) for t in measures)

    @property
    def letter_side(self):
        return self.buttons["A"][2]


# The program's windows in the page, as Qt for WebAssembly makes them: one
# element each in the shadow root of the page's screen, the title in its
# title bar, the client area (menu bar included) its canvas. The title is
# read as a learner reads it, without the line breaks some engines put around
# it (WebKitGTK 2.50).
WINDOWS = """(() => {
    const host = document.querySelector('#screen #qt-shadow-container');
    if (!host || !host.shadowRoot) return [];
    return [...host.shadowRoot.querySelectorAll('.qt-window')]
        .filter((w) => w.style.display !== 'none')
        .map((w) => {
            const canvas = w.querySelector('canvas.qt-window-content').getBoundingClientRect();
            const frame = w.getBoundingClientRect();
            const title = w.querySelector('.title-bar');
            return {title: title ? title.innerText.trim() : '', x: canvas.x, y: canvas.y,
                    width: canvas.width, height: canvas.height,
                    frame: [frame.x, frame.y, frame.width, frame.height]};
        });
})()"""
MAIN_WINDOW = f"{WINDOWS}.find((w) => w.title === 'Glyphwise!')"
# The page has fitted the window to its room this many times.
FITS = "Number(document.documentElement.dataset.fits || 0)"
# Resolves once the page has drawn what the events so far asked for: Qt draws
# its windows in the next animation frame, so the one after it shows them.
NEXT_FRAMES = ("new Promise((done) => requestAnimationFrame(() => "
               "requestAnimationFrame(() => done(true))))")


def dark(colour):
    return sum(colour) < 3 * 100


def blue_ink(colour):
    """How much of Label2's blue text a pixel shows, as a digit, or "." for
    none: how much bluer it is than red or green, where the label's own
    colour is grey. Anti-aliased edges and thin strokes count by their
    shade, so that "i" and "l" differ where the dot meets the stem."""
    blueness = colour[2] - max(colour[0], colour[1])
    return str(min(9, blueness // 32)) if blueness > 40 else "."


class Served(http.server.SimpleHTTPRequestHandler):
    """The files as a plain static server sends them: not compressed. Counts
    what it sends, headers and all."""

    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript",
                      ".webmanifest": "application/manifest+json"}

    def setup(self):
        super().setup()
        counter, write = self.server, self.wfile.write

        def counted(data):
            counter.sent += len(data)
            return write(data)

        self.wfile.write = counted

    def log_message(self, *args):
        pass


class Server:
    """A folder served from 127.0.0.1, on a port of its own or a given one."""

    def __init__(self, folder, port=0, handler=Served):
        self.httpd = http.server.ThreadingHTTPServer(
            ("127.0.0.1", port), functools.partial(handler, directory=str(folder)))
        self.httpd.sent = 0
        self.port = self.httpd.server_address[1]
        self.base = f"http://127.0.0.1:{self.port}/"
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    @property
    def sent(self):
        return self.httpd.sent

    def stop(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class Window:
    """The program's main window in a page, at CSS pixels; its pictures are
    at device pixels, the scale times as many. Pressed with the mouse, or
    with a finger where the page is a touch screen's."""

    def __init__(self, page, scale, found, press=None):
        self.page, self.scale = page, scale
        self.press = press or page.click
        self.found = found
        width = round(found["width"])
        # The menu bar takes what the client area leaves of the canvas; where
        # a pixel more or less still gives the design's proportions, the
        # picture tells (read_menu_bar).
        self.menu_bars = []
        for menu_bar in range(10, 41):
            try:
                Layout(width, round(found["height"]) - menu_bar)
            except Failure:
                continue
            self.menu_bars.append(menu_bar)
        if not self.menu_bars:
            raise Failure(f"a canvas of {width} x {found['height']} holds no menu bar of 10 to "
                          "40 pixels above a client area of the design's proportions")
        self.take_menu_bar(self.menu_bars[0])

    def take_menu_bar(self, menu_bar):
        width = round(self.found["width"])
        self.menu_bar = menu_bar
        self.client = (width, round(self.found["height"]) - menu_bar)
        self.layout = Layout(*self.client)
        self.origin = (self.found["x"], self.found["y"] + menu_bar)

    def read_menu_bar(self):
        """Of the menu bars that fit the canvas, the one under which the
        buttons' edges stand where the layout says."""
        def drawn(menu_bar):
            self.take_menu_bar(menu_bar)
            background = self.pixel(2, 2)
            hits = total = 0
            for x, y, w, h in self.layout.buttons.values():
                # Each top and bottom edge drawn just within, the background just beyond.
                for edge, beyond in ((y + 1, y - 2), (y + h - 2, y + h + 1)):
                    for i in range(x + 1, x + w - 1):
                        total += 1
                        hits += (self.pixel(i, edge) != background and
                                 self.pixel(i, beyond) == background)
            return hits / total
        self.take_menu_bar(max(self.menu_bars, key=drawn))

    def click(self, x, y):
        self.press(self.origin[0] + x, self.origin[1] + y)
        self.drawn()

    def drawn(self):
        self.page.evaluate(NEXT_FRAMES)

    def click_control(self, rect):
        self.click(rect[0] + rect[2] / 2, rect[1] + rect[3] / 2)

    def picture(self):
        self.drawn()
        self.shot = self.page.screenshot()
        return self.shot

    def pixel(self, x, y):
        """The colour at client point (x, y), the middle of its device pixels."""
        s = self.scale
        return self.shot.at(int((self.origin[0] + x) * s + s / 2 - 0.5),
                            int((self.origin[1] + y) * s + s / 2 - 0.5))

    def mask(self, rect, ink):
        """The ink in a rectangle of the client area, at device pixels,
        trimmed to its extent: "#" where ink(colour) holds, or the mark it
        gives, and "." where there is none."""
        def mark(colour):
            found = ink(colour)
            return found if isinstance(found, str) else "#" if found else "."
        x0, y0, w, h = (round(v * self.scale) for v in rect)
        ox, oy = round(self.origin[0] * self.scale), round(self.origin[1] * self.scale)
        rows = ["".join(mark(self.shot.at(ox + x, oy + y))
                        for x in range(x0, x0 + w)) for y in range(y0, y0 + h)]
        return trim(rows)


def windows(page):
    return page.evaluate(WINDOWS)


def fitted(page, scale, press=None, after=0, what="the window \"Glyphwise!\" in the page"):
    """The window once the page has fitted it to its room more than `after`
    times, and its portrait is drawn."""
    page.wait_for(f"{FITS} > {after} && {MAIN_WINDOW}", what, timeout=90)
    window = Window(page, scale, page.evaluate(MAIN_WINDOW), press)
    x, y, w, h = window.layout.image1
    deadline = time.monotonic() + 30
    while True:
        window.picture()
        if window.pixel(x + w // 2, y + h // 2) != window.pixel(2, 2):
            window.read_menu_bar()
            return window
        if time.monotonic() > deadline:
            raise Failure("the window shows no portrait 30 s after it appeared")


def load(page, url, scale, press=None, name=None):
    started = time.monotonic()
    page.go(url)
    page.wait_for("document.title === 'Glyphwise!' && document.readyState === 'complete'",
                  "the page")
    expect("the page's title", page.evaluate("document.title"), "Glyphwise!")
    window = fitted(page, scale, press)
    name = name or f"scale {scale}"
    marks = page.evaluate("performance.getEntriesByType('mark').map((m) => "
                          "`${m.name.replace('glyphwise-', '')} ${(m.startTime / 1000).toFixed(2)}`)"
                          ".join(', ')")
    print(f"{name}: the window's first frame {time.monotonic() - started:.2f} s after the page "
          f"was asked for (the page's steps, in seconds: {marks})")
    return window


def glyph_drawn(window):
    """A draw: the glyph Label1 shows after it, as a mask."""
    window.click_control(window.layout.buttons["Command1"])
    window.picture()
    glyph = window.mask(window.layout.label1, dark)
    if not glyph:
        raise Failure("the draw put nothing in Label1")
    return glyph


def play_turn(window, name):
    """A whole turn: the draw inks a glyph, every letter shows in Label2,
    and exactly one of the 26 gives the narrow verdict, "Yes!", the 25
    others one same wider one, "Try Again."; returns the drawn letter and
    the glyph's height in CSS pixels."""
    glyph = glyph_drawn(window)
    height = len(glyph) / window.scale
    print(f"{name}: the draw shows a glyph of {len(glyph[0]) / window.scale:.0f} x "
          f"{height:.0f} CSS pixels in Label1")
    verdicts, chosen = {}, {}
    for letter in BUTTON_LETTERS:
        window.click_control(window.layout.buttons[letter])
        window.click_control(window.layout.buttons["Command28"])
        window.picture()
        chosen[letter] = "\n".join(window.mask(window.layout.label2, blue_ink))
        verdicts[letter] = "\n".join(window.mask(window.layout.label3, dark))
        if not chosen[letter] or not verdicts[letter]:
            raise Failure(f"{name}: after {letter} and Ask, Label2 or Label3 is empty")
    expect(f"{name}: different letters shown in Label2", len(set(chosen.values())), 26)
    kinds = {}
    for letter, verdict in verdicts.items():
        kinds.setdefault(verdict, []).append(letter)
    if len(kinds) != 2:
        raise Failure(f"{name}: the 26 letters gave {len(kinds)} different verdicts, not 2")
    (one, right), (other, _) = sorted(kinds.items(), key=lambda kind: len(kind[1]))
    expect(f"{name}: letters with the one verdict", len(right), 1)
    # "Yes!" is four letters and "Try Again." ten: the one verdict is the
    # narrower, by about half.
    width = {text: len(text.split("\n")[0]) for text in (one, other)}
    if not 0.3 < width[one] / width[other] < 0.65:
        raise Failure(f"{name}: the one verdict is {width[one]} pixels wide, the other "
                      f"{width[other]}: not \"Yes!\" beside \"Try Again.\"")
    print(f"{name}: the drawn letter is {right[0]}: it alone gives the narrow verdict (\"Yes!\", "
          f"{width[one]} pixels), the 25 others one wider (\"Try Again.\", {width[other]})")
    window.click_control(window.layout.buttons[right[0]])
    window.click_control(window.layout.buttons["Command28"])
    return right[0], height


def open_about(window):
    """About from the menu: its box, found in the page."""
    window.click(20, -window.menu_bar / 2)
    window.click(24, window.menu_bar / 2 + 4)
    box = window.page.wait_for(f"{WINDOWS}.find((w) => w.title === '{ABOUT_TITLE}')",
                               f"the box \"{ABOUT_TITLE}\"", timeout=10)
    window.drawn()
    return box


def close_about(window, box):
    window.press(box["x"] + box["width"] - 50, box["y"] + box["height"] - 22)
    window.page.wait_for(f"!{WINDOWS}.some((w) => w.title === '{ABOUT_TITLE}')",
                         "the box gone after OK", timeout=10)


def quit_program(window):
    window.click_control(window.layout.buttons["Command29"])
    page = window.page
    page.wait_for("!document.getElementById('ended').hidden", "the page's line after Quit",
                  timeout=10)
    expect("the page after Quit", page.evaluate("document.querySelector('#ended p').innerText"),
           "Glyphwise has ended.")
    expect("the window after Quit", windows(page), [])
