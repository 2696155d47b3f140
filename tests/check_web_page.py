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

import re
import shutil
import sys
import tempfile
import time
from pathlib import Path

from checking import Failure, expect, run_check
from chromium import Browser
from form_design import DESIGN as FORM_DESIGN
from web_window import (ABOUT_TITLE, FITS, WINDOWS, Server, close_about, dark, fitted,
                        glyph_drawn, load, open_about, play_turn, blue_ink, quit_program,
                        windows)

VIEW = (1280, 900)
# The client area at the design's scale.
DESIGN = tuple(t // FORM_DESIGN["twips_per_pixel"] for t in FORM_DESIGN["client"])

# What Qt for WebAssembly may say on the console that is no fault of the
# program's. None so far: every line is a failure until it is listed here
# with the reason it is harmless.
HARMLESS = [
    # Qt's web accessibility asks each object of the tree for its window, to
    # place its element; the application, the tree's root, has none.
    r"qt\.qpa\.accessibility: Unable to find window for QAccessibleInterface\(.* role=Application ",
]


def check_layout(window, name=None, at_least_design=True):
    """The window whole in the middle of its room, every control at its
    place at the window's scale and every caption whole."""
    name = name or f"scale {window.scale}"
    found = window.found
    width, height = window.client
    print(f"{name}: a client area of {width} x {height} below a menu bar of "
          f"{window.menu_bar}: {window.layout.twips_per_pixel:.2f} twips to the pixel "
          f"({width / DESIGN[0]:.2f} times the design's {DESIGN[0]} x {DESIGN[1]})")
    if at_least_design and width < DESIGN[0]:
        raise Failure(f"{name}: the client area is {width} pixels wide")
    frame = found["frame"]
    view = window.page.evaluate("[innerWidth, innerHeight]")
    if frame[0] < 0 or frame[1] < 0 or frame[0] + frame[2] > view[0] or frame[1] + frame[3] > view[1]:
        raise Failure(f"the window {frame} does not stand whole in the page {view}")
    screen = window.page.evaluate(
        "(() => { const r = document.getElementById('screen').getBoundingClientRect();"
        " return [r.x, r.y, r.width, r.height]; })()")
    for axis, way in ((0, "across"), (1, "down")):
        margin_before = frame[axis] - screen[axis]
        margin_after = screen[axis] + screen[axis + 2] - frame[axis] - frame[axis + 2]
        if abs(margin_before - margin_after) > 2:
            raise Failure(f"{name}: the window is not in the middle of the page {way}: "
                          f"{margin_before} and {margin_after} pixels either side")
    # As large as it fits: the page's room bounds it across or down, or on a
    # large page the letter buttons' largest size.
    slack = min(screen[2] - frame[2], screen[3] - frame[3])
    bounded = window.layout.letter_side >= LARGEST_LETTER - 1
    if slack > max(6, 0.01 * max(screen[2], screen[3])) and not bounded:
        raise Failure(f"{name}: the window {frame} leaves {slack:.0f} pixels on each axis of "
                      f"its room {screen}: it could be larger")
    print(f"{name}: the window {frame[2]:.0f} x {frame[3]:.0f} stands whole in "
          f"the middle of the page and fills it {'across' if screen[2] - frame[2] <= slack else 'down'}, "
          f"its menu bar {window.menu_bar} pixels high")

    window.picture()
    background = window.pixel(2, 2)

    def share(points, test):
        points = list(points)
        return sum(1 for p in points if test(window.pixel(*p))) / len(points)

    def edge(x, y, w, h):
        return ([(i, y) for i in range(x, x + w)] + [(i, y + h - 1) for i in range(x, x + w)] +
                [(x, j) for j in range(y, y + h)] + [(x + w - 1, j) for j in range(y, y + h)])

    # The places are known to a pixel, from the measured scale.
    controls = list(window.layout.buttons.items()) + [("Image1", window.layout.image1)]
    s = window.scale
    ox, oy = window.origin
    for control, (x, y, w, h) in controls:
        # The edge is looked for on the control's outermost pixels or one
        # within (a button's face may fade into the background just inside
        # its border), the background two beyond.
        inside = max(share(edge(x + d, y + d, w - 2 * d, h - 2 * d), lambda c: c != background)
                     for d in (0, 1))
        outside = share(edge(x - 2, y - 2, w + 4, h + 4), lambda c: c == background)
        if inside < 0.9 or outside < 0.9:
            raise Failure(f"{name}: {control} is not at {(x, y, w, h)}: {inside:.0%} "
                          f"of its edge is drawn, {outside:.0%} of the ring around it is the "
                          "window's background")
        if control != "Image1":
            # The button's edge and a pixel beyond it hold no caption. Read at
            # device pixels: a thin stroke may fall between two CSS pixels'
            # middles.
            inset = 3
            ink = [(i / s, j / s)
                   for i in range(round((x + inset) * s), round((x + w - inset) * s))
                   for j in range(round((y + inset) * s), round((y + h - inset) * s))
                   if dark(window.shot.at(round(ox * s) + i, round(oy * s) + j))]
            if not ink:
                raise Failure(f"{name}: {control} shows no caption")
            left, right = min(i for i, _ in ink), max(i for i, _ in ink)
            top, bottom = min(j for _, j in ink), max(j for _, j in ink)
            if (left <= x + inset or right >= x + w - inset - 1 / s or top <= y + inset or
                    bottom >= y + h - inset - 1 / s):
                raise Failure(f"{name}: {control}'s caption runs into its edge: ink at "
                              f"x {left:.1f}..{right:.1f}, y {top:.1f}..{bottom:.1f} in "
                              f"{(x, y, w, h)}")
    x, y, w, h = window.layout.label2
    fill = window.pixel(x + 1, y + h - 2)
    around = share(edge(x - 2, y - 2, w + 4, h + 4), lambda c: c == background)
    if fill == background or around < 0.9:
        raise Failure(f"{name}: Label2 is not a box of its own colour at {window.layout.label2}")
    if not window.mask(window.layout.label2, blue_ink):
        raise Failure(f"{name}: Label2 shows no \"_\" in blue")
    print(f"{name}: every button and Image1 at its place, every caption whole "
          f"({len(window.layout.buttons)} buttons); Label2 in its own colour {fill}")


def check_turn(window, pictures):
    right, _ = play_turn(window, f"scale {window.scale}")
    window.picture().save(pictures / "turn.png")
    return right


def check_about(window, pictures, current):
    box = open_about(window)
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
    before = window.mask(window.layout.label2, blue_ink)
    window.click_control(window.layout.buttons["Z" if current != "Z" else "Y"])
    window.picture()
    if window.mask(window.layout.label2, blue_ink) != before:
        raise Failure("a letter clicked behind the About box was chosen")
    if not any(w["title"] == ABOUT_TITLE for w in windows(window.page)):
        raise Failure("a click on the window behind the box closed the box")
    print("a letter clicked on the window behind the box is not chosen")
    close_about(window, box)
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
    quit_program(window)
    page = window.page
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


class Device:
    """A browser's view: its size in CSS pixels, device pixel ratio, and
    whether it is a phone's or tablet's, with a touch screen."""

    def __init__(self, name, width, height, scale, mobile):
        self.name, self.width, self.height, self.scale, self.mobile = (
            name, width, height, scale, mobile)

    def turned(self, name):
        return Device(name, self.height, self.width, self.scale, self.mobile)


PHONE = Device("phone upright", 390, 844, 3, True)
SMALL_PHONE = Device("small phone on its side", 640, 360, 2, True)
TABLET = Device("tablet", 820, 1180, 2, True)
CHROMEBOOK = Device("Chromebook", 1366, 633, 1, False)
DESKTOP = Device("desktop", *VIEW, 1, False)
FOUR_K = Device("4K", 3840, 2160, 1, False)
FOUR_K_AT_2 = Device("4K at 2", 1920, 1080, 2, False)
# The page's window grows no further than letter buttons of this many CSS pixels.
LARGEST_LETTER = 70

PAGE_STATE = """(() => {
    const header = document.querySelector('header');
    const turn = document.getElementById('turn');
    const scroller = document.scrollingElement;
    return {heading: !header.hidden, headingCut: header.scrollHeight > header.clientHeight + 1 ||
                header.scrollWidth > header.clientWidth + 1,
            turn: !turn.hidden, turnText: turn.innerText, turnLines: Math.round((turn.clientHeight - 12) / 20),
            scrolls: scroller.scrollWidth > innerWidth || scroller.scrollHeight > innerHeight,
            view: [innerWidth, innerHeight]};
})()"""


def check_fit(window, device, pictures):
    """The whole window stands in the visible page, nothing scrolls, the
    heading is whole or gone, and the letter buttons are as large as the
    page's room asks; says what each device shows."""
    name = device.name
    picture = pictures / f"device-{name.replace(' ', '-')}.png"
    window.shot.save(picture)
    check_layout(window, name, at_least_design=False)
    state = window.page.evaluate(PAGE_STATE)
    if state["view"] != [device.width, device.height]:
        raise Failure(f"{name}: the page shows {state['view']}")
    if state["scrolls"]:
        raise Failure(f"{name}: the page scrolls")
    if state["heading"] and state["headingCut"]:
        raise Failure(f"{name}: the page's heading is cut")
    side = window.layout.letter_side
    upright = device.height > device.width
    if state["turn"]:
        if not upright:
            raise Failure(f"{name}: the page says to turn a view that is on its side")
        expect(f"{name}: the line on turning", state["turnText"], "Turn the screen for larger buttons.")
        expect(f"{name}: its lines", state["turnLines"], 1)
    if device.height >= 360 and side < 24 and not (upright and state["turn"]):
        raise Failure(f"{name}: the letter buttons are {side} CSS pixels, less than 24")
    if min(device.width, device.height) >= 600 and side < 44:
        raise Failure(f"{name}: the letter buttons are {side} CSS pixels, less than 44")
    frame = window.found["frame"]
    print(f"{name} ({device.width} x {device.height} at {device.scale}x): the window "
          f"{frame[2]:.0f} x {frame[3]:.0f} CSS px, client area {window.client[0]} x "
          f"{window.client[1]}, letter buttons {side} x {side}; the heading "
          f"{'shown' if state['heading'] else 'given way'}"
          f"{'; it says to turn the phone' if state['turn'] else ''}; {picture.name}")
    return side


def on_device(browser, base, device, pictures):
    page = browser.open_page(device.width, device.height, device.scale, device.mobile)
    press = page.tap if device.mobile else None
    window = load(page, base, device.scale, press, name=device.name)
    return page, window, check_fit(window, device, pictures)


def turned(page, window, device, pictures):
    """The view turned or resized: the window fitted again to its room."""
    fits = page.evaluate(FITS)
    page.view(device.width, device.height, device.scale, device.mobile)
    window = fitted(page, device.scale, window.press, after=fits,
                    what=f"the window fitted again, {device.name}")
    return window, check_fit(window, device, pictures)


def check_devices(browser, base, pictures):
    """Phones, a tablet and a Chromebook's view: the fit on each, a phone
    turned both ways, and a turn by touch on the smallest."""
    page, window, upright = on_device(browser, base, PHONE, pictures)
    window, on_side = turned(page, window, PHONE.turned("phone on its side"), pictures)
    if on_side <= upright:
        raise Failure(f"turning the phone leaves the letter buttons {on_side} CSS pixels, "
                      f"not larger than {upright}")
    print(f"turning the phone makes the letter buttons larger: {upright} to {on_side} CSS px")
    window, _ = turned(page, window, PHONE, pictures)
    print("turned upright again, the window fits again")

    page, window, _ = on_device(browser, base, SMALL_PHONE, pictures)
    right, glyph = play_turn(window, f"{SMALL_PHONE.name}, by touch")
    box = open_about(window)
    close_about(window, box)
    print(f"{SMALL_PHONE.name}: About opens by touch, and OK closes it")
    quit_program(window)
    print(f"{SMALL_PHONE.name}: Quit by touch ends it")

    page, window, _ = on_device(browser, base, TABLET, pictures)
    glyph_drawn(window)
    box = open_about(window)
    close_about(window, box)
    print(f"{TABLET.name}: a draw by touch inks the glyph; About opens, OK closes it")

    for device in (CHROMEBOOK, DESKTOP):
        page, window, _ = on_device(browser, base, device, pictures)
        frame = window.found["frame"]
        if frame[3] < device.height - 8:
            raise Failure(f"{device.name}: the window is {frame[3]:.0f} CSS pixels high, in a page "
                          f"{device.height} high: the heading should give way to it")
    print("on a Chromebook's view and a desktop's, the heading gives way to the window")

    for device in (FOUR_K, FOUR_K_AT_2):
        _, window, side = on_device(browser, base, device, pictures)
        if side > LARGEST_LETTER:
            raise Failure(f"{device.name}: the letter buttons are {side} CSS pixels, more than "
                          f"{LARGEST_LETTER}")
    print(f"on a 4K page at 1 and at 2 the window stands in the middle with letter buttons of "
          f"{LARGEST_LETTER} CSS pixels at most")


# What a first visit from a server that does not compress may transfer.
FIRST_VISIT_BYTES = 4_000_000


def reload(page):
    """The page loaded anew, and only then looked at."""
    started = page.evaluate("performance.timeOrigin")
    page.command("Page.reload")
    page.wait_for(f"performance.timeOrigin !== {started} && document.readyState === 'complete'",
                  "the page loaded anew")


def check_installable(browser, base):
    """Chromium finds nothing against installing the page as an app (in a
    browser context of the usual kind: a fresh one is private, and private
    pages are never installed)."""
    page = browser.open_page(*VIEW, 1)
    load(page, base, 1, name="to install")
    page.wait_for("navigator.serviceWorker.controller !== null", "the service worker over the page")
    manifest = page.command("Page.getAppManifest")
    if manifest.get("errors"):
        raise Failure(f"the manifest: {manifest['errors']}")
    errors = page.command("Page.getInstallabilityErrors")["installabilityErrors"]
    if errors:
        raise Failure(f"Chromium would not install the page: {errors}")
    print("installable: Chromium reports no installability errors, and the manifest none")


def check_offline(browser, folder, pictures):
    """A first visit keeps the program's files; with the server gone, a
    reload opens the page and plays; a new zip's files replace the old."""
    server = Server(folder)
    page = browser.open_page(*VIEW, 1, context=browser.new_context())
    window = load(page, server.base, 1, name="a first visit")
    page.wait_for("navigator.serviceWorker.controller !== null", "the service worker over the page")
    kept = page.evaluate("caches.keys()")
    print(f"the files kept as {kept}")
    sent = server.sent
    print(f"a first visit transferred {sent:,} bytes from a server that does not compress")
    if sent > FIRST_VISIT_BYTES:
        raise Failure(f"a first visit transfers {sent:,} bytes, more than {FIRST_VISIT_BYTES:,}")
    glyph_drawn(window)

    port = server.port
    server.stop()
    reload(page)
    window = fitted(page, 1, what="the window after a reload with no server")
    glyph_drawn(window)
    window.click_control(window.layout.buttons["Command28"])
    window.picture().save(pictures / "offline.png")
    if not window.mask(window.layout.label3, dark):
        raise Failure("offline, the professor says nothing")
    print("with the server gone, a reload opens the page, and a draw and Ask play (offline.png)")

    with tempfile.TemporaryDirectory() as scratch:
        newer = Path(scratch) / "newer"
        shutil.copytree(folder, newer)
        worker = (newer / "sw.js").read_text()
        build = re.search(r"glyphwise-[0-9.]+-[0-9a-f]+", worker).group(0)
        (newer / "sw.js").write_text(worker.replace(build, build + "-newer"))
        page_text = (newer / "index.html").read_text()
        (newer / "index.html").write_text(
            page_text.replace("<title>", '<meta name="build" content="newer">\n<title>'))
        server = Server(newer, port)
        try:
            reload(page)
            page.wait_for(f"caches.keys().then((k) => k.length === 1 && k[0].startsWith('{build}-newer'))",
                          "the newer files kept and the old ones dropped", timeout=60)
            reload(page)
            fitted(page, 1, what="the window from the newer files")
            expect("the page after the newer zip",
                   page.evaluate("document.querySelector('meta[name=build]')?.content"), "newer")
            print(f"a newer zip: its files replace the old ones ({build} dropped)")
        finally:
            server.stop()


def main():
    folder, pictures = Path(sys.argv[1]), Path(sys.argv[2])
    pictures.mkdir(parents=True, exist_ok=True)
    server = Server(folder)
    base = server.base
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

            check_devices(browser, base, pictures)
            check_installable(browser, base)
            check_offline(browser, folder, pictures)
    finally:
        server.stop()


if __name__ == "__main__":
    run_check(main)
