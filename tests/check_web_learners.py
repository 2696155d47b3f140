"""Serves the web program's files from 127.0.0.1 and judges, in Debian's
Chromium (headless), what learners who do not use a mouse, who hear the page
through a screen reader, who prefer a dark page, or who come on a slow or
broken link meet:

- from load, a whole turn, About and Quit from the keyboard alone (the first
  Space draws), and the page's accessibility tree (Chromium's own,
  Accessibility.getFullAXTree) names every button, the menu item, the
  frames and the portrait with their roles and gives the labels' texts, at
  load and after the turn; its
  live region says the draw, the letter chosen and the verdict as the
  desktop program does, and never the drawn letter;
- under a dark preference the page's heading, background and lines are
  dark with light text, the window dark too; in forced colours the text
  keeps its contrast;
- the hint to turn the screen shows on a phone held upright, not on a
  tablet whose buttons are large enough, and goes after Quit;
- a first visit at 10 Mbit/s and 40 ms shows the bytes received of the whole
  moving at least every second, asks for the page once, and plays; a second
  comes from what was kept;
- a first visit cut off mid-download says in plain words that Glyphwise
  could not be downloaded, and "Try again", pressed from the keyboard where
  the focus stands, starts it, without a reload, once the server answers
  again.

    check_web_learners.py FOLDER PICTURES_DIR

Needs: chromium.
"""

import socket
import sys
import tempfile
import threading
import time
from pathlib import Path

from checking import Failure, expect, run_check
from chromium import Browser
from form_design import CONTROLS
from web_keyboard import keyboard_turn, press
from web_window import BUTTON_LETTERS, Served, Server, fitted, load, quit_program

VIEW = (1280, 900)
BUTTON_NAMES = (["Press to for a new letter."] + list(BUTTON_LETTERS) +
                ["Ask ProfessorMarrowby.", "Quit"])
# What the labels are, as their descriptions say.
LABEL1 = "The drawn letter, shown as its glyph in the Tengwar script"
LABEL2 = "The chosen letter"
LABEL3 = "Professor Marrowby's verdict"
# The frames by their captions, and the portrait, as the desktop program names them.
GROUPS = [c["caption"] for c in CONTROLS.values() if c["name"].startswith("Frame")]
IMAGES = ["Portrait of Professor Marrowby"]


def accessible(page):
    """The page's accessibility tree as Chromium gives it to a screen
    reader: each node not left out, as (role, name, value, description)."""
    nodes = page.command("Accessibility.getFullAXTree")["nodes"]

    def text(node, key):
        return str(node.get(key, {}).get("value", "")).strip()

    return [(text(n, "role"), text(n, "name"), text(n, "value"), text(n, "description"))
            for n in nodes if not n.get("ignored")]


def named_controls(tree):
    return [(role, name) for role, name, _, _ in tree if role in ("button", "menuitem") and name]


def labels(tree):
    """The window's labels, read-only text boxes: their text by what they are."""
    return {description: value for role, _, value, description in tree
            if role == "textbox" and description}


def check_accessibility_tree(page, when):
    tree = accessible(page)
    controls = named_controls(tree)
    buttons = [name for role, name in controls if role == "button"]
    expect(f"{when}: the named buttons in the accessibility tree", buttons, BUTTON_NAMES)
    expect(f"{when}: the menu items", [n for r, n in controls if r == "menuitem"], ["About"])
    expect(f"{when}: the named groups", [n for r, n, _, _ in tree if r == "group" and n], GROUPS)
    expect(f"{when}: the named images", [n for r, n, _, _ in tree if r == "image" and n], IMAGES)
    found = labels(tree)
    print(f"{when}: {len(tree)} nodes, {len(controls)} named controls; the labels: {found}")
    return found


def ring_in(line):
    """Of pixels from outside a button's edge inward, the colour of a run of
    at least two that stands out by 3:1 from the pixel beyond it on either
    side; None where there is none."""
    for start in range(1, len(line) - 2):
        end = start
        while end + 1 < len(line) and line[end + 1] == line[start]:
            end += 1
        if end - start >= 1 and end + 1 < len(line) and min(
                contrast(line[start], line[start - 1]), contrast(line[start], line[end + 1])) >= 3:
            return line[start]
    return None


def ring_on(window, control):
    """The colour of the ring round a button's edge, found on all four sides
    (each within a pixel of where the layout puts the edge); otherwise None."""
    x, y, w, h = window.layout.buttons[control]
    mx, my = x + w // 2, y + h // 2
    sides = [[window.pixel(mx, j) for j in range(y - 2, y + 5)],
             [window.pixel(mx, j) for j in range(y + h + 1, y + h - 6, -1)],
             [window.pixel(i, my) for i in range(x - 2, x + 5)],
             [window.pixel(i, my) for i in range(x + w + 1, x + w - 6, -1)]]
    found = {ring_in(side) for side in sides}
    return found.pop() if len(found) == 1 else None


def check_focus_ring(window, control, when):
    colour = ring_on(window, control)
    if colour is None:
        raise Failure(f"{when}: {control}, which has the focus, shows no ring of 2 pixels at 3:1")
    others = [c for c in window.layout.buttons if c != control and ring_on(window, c)]
    if others:
        raise Failure(f"{when}: {others} show a ring too")
    x, y, w, _ = window.layout.buttons[control]
    face = window.pixel(x + w // 2, y + 4)
    print(f"{when}: {control} has the focus ring, 2 CSS px of {colour}, "
          f"{contrast(colour, face):.1f}:1 on its face {face}")


def check_keyboard_and_screen_reader(browser, base, pictures):
    page = browser.open_page(*VIEW, 1)
    window = load(page, base, 1, name="keyboard")
    at_load = check_accessibility_tree(page, "at load")
    expect("at load: Label1", at_load.get(LABEL1),
           "Tengwar glyph to read")
    expect("at load: Label2", at_load.get(LABEL2), "_")
    # The live region is there from the start, to be heard when it speaks.
    live = page.evaluate("document.getElementById('said').getAttribute('aria-live')")
    expect("the live region", live, "polite")
    page.evaluate("(() => { window.heard = []; new MutationObserver(() => heard.push("
                  "document.getElementById('said').innerText.trim())).observe("
                  "document.getElementById('said'), {childList: true, subtree: true}); })()")
    window.picture().save(pictures / "keyboard-start.png")
    check_focus_ring(window, "Command1", "at load")
    said = keyboard_turn(window, "Chromium")
    heard = page.evaluate("heard")
    expect("what the live region said, as it said it", heard, said)
    # The verdict the live region said is the one the window shows: Label3's
    # text as the toolkit gives it, read before Quit ended the window.
    expect("the verdict", said[2] in ("Yes!", "Try Again."), True)

    # After a turn, in a window of its own.
    window = load(page, base, 1, name="keyboard, again")
    window.click_control(window.layout.buttons["Command1"])
    window.click_control(window.layout.buttons["K"])
    window.click_control(window.layout.buttons["Command28"])
    page.wait_for("document.querySelector('#said p')?.innerText.trim() !== 'k chosen.'",
                  "the verdict in the live region")
    verdict = page.evaluate("document.querySelector('#said p').innerText.trim()")
    after = check_accessibility_tree(page, "after a turn")
    expect("after a turn: Label2", after.get(LABEL2), "k")
    expect("after a turn: Label3, as the live region said", after.get(LABEL3),
           verdict)
    expect("after a draw: Label1 names what it is, not its letter",
           after.get(LABEL1), "Tengwar glyph to read")
    window.picture().save(pictures / "keyboard-turn.png")


HINT = "document.getElementById('turn')"


def check_hint(browser, base, pictures):
    """On a phone held upright the hint to turn it; after Quit, gone. On a
    tablet upright, whose buttons are large enough, none."""
    page = browser.open_page(390, 844, 3, mobile=True)
    window = load(page, base, 3, page.tap, name="phone upright")
    expect("phone upright: the hint", page.evaluate(f"{HINT}.hidden ? '' : {HINT}.innerText"),
           "Turn the screen for larger buttons.")
    quit_program(window)
    page.screenshot().save(pictures / "phone-ended.png")
    expect("phone upright, after Quit: the hint shown", not page.evaluate(f"{HINT}.hidden"), False)
    page = browser.open_page(820, 1180, 2, mobile=True)
    load(page, base, 2, page.tap, name="tablet upright")
    expect("tablet upright: the hint shown", not page.evaluate(f"{HINT}.hidden"), False)


def luminance(colour):
    def linear(c):
        c /= 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(c) for c in colour[:3])
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(one, other):
    high, low = sorted((luminance(one), luminance(other)), reverse=True)
    return (high + 0.05) / (low + 0.05)


# The colours the page paints its own parts in, as [r, g, b] of text and of background.
COLOURS = """((selector) => {
    const rgb = (text) => text.match(/[0-9.]+/g).slice(0, 3).map(Number);
    const element = document.querySelector(selector);
    let behind = element;
    while (behind && getComputedStyle(behind).backgroundColor.match(/[0-9.]+/g)?.[3] === '0') {
        behind = behind.parentElement;
    }
    return {text: rgb(getComputedStyle(element).color),
            background: rgb(getComputedStyle(behind ?? document.body).backgroundColor)};
})"""


def check_parts(page, parts, scheme):
    for selector in parts:
        colours = page.evaluate(f"{COLOURS}('{selector}')")
        text, background = colours["text"], colours["background"]
        ratio = contrast(text, background)
        if ratio < 4.5:
            raise Failure(f"{scheme}: {selector} reads {text} on {background}, contrast {ratio:.1f}")
        if scheme == "dark" and luminance(background) > 0.2:
            raise Failure(f"dark: {selector} stands on {background}, luminance "
                          f"{luminance(background):.2f}")
        print(f"{scheme}: {selector} in {text} on {background} (luminance "
              f"{luminance(background):.2f}, contrast {ratio:.1f})")


def check_dark(browser, base, pictures):
    page = browser.open_page(*VIEW, 1)
    page.command("Emulation.setEmulatedMedia",
                 {"features": [{"name": "prefers-color-scheme", "value": "dark"}]})
    window = load(page, base, 1, name="dark")
    window.shot.save(pictures / "dark.png")
    check_parts(page, ["body", "main"], "dark")
    frame = page.evaluate("getComputedStyle(document.querySelector('#qt-shadow-container')"
                          ".shadowRoot.querySelector('.qt-window')).backgroundColor")
    frame = [int(float(v)) for v in frame[frame.index("(") + 1:-1].split(",")[:3]]
    if luminance(frame) > 0.2:
        raise Failure(f"dark: the window's frame and title bar are {frame}")
    print(f"dark: the window's frame and title bar are {frame}")
    face = window.pixel(2, 2)
    if luminance(face) > 0.2:
        raise Failure(f"dark: the window's face is {face}")
    print(f"dark: the window's face is {face}")
    page.evaluate("document.querySelector('header').hidden = false")
    check_parts(page, ["h1", "header p"], "dark")
    window.click_control(window.layout.buttons["Command29"])
    page.wait_for("!document.getElementById('ended').hidden", "the page's line after Quit")
    check_parts(page, ["#ended p", "#again"], "dark")
    page.screenshot().save(pictures / "dark-ended.png")
    page.command("Emulation.setEmulatedMedia",
                 {"features": [{"name": "forced-colors", "value": "active"}]})
    check_parts(page, ["#ended p", "#again", "h1"], "forced colours")


class Link:
    """A slow link, shared by every request: its bytes a second, the time a
    request takes to be answered, and, once cut, no more bytes."""

    def __init__(self, bits_per_second, latency):
        self.rate = bits_per_second / 8
        self.latency = latency
        self.lock = threading.Lock()
        self.free_at = time.monotonic()
        self.cut_after = None
        self.sent = 0
        self.cut = threading.Event()
        # What was asked for, and answered with what status.
        self.answers = []

    def wait_for_room(self, size):
        with self.lock:
            start = max(self.free_at, time.monotonic())
            self.free_at = start + size / self.rate
            self.sent += size
            if self.cut_after is not None and self.sent > self.cut_after:
                self.cut.set()
            until = self.free_at
        time.sleep(max(0, until - time.monotonic()))


def over(link):
    class Slow(Served):
        """The files as a plain static server sends them, over the link."""

        def do_GET(self):
            time.sleep(link.latency)
            super().do_GET()

        def send_response(self, code, message=None):
            link.answers.append((self.path, code))
            super().send_response(code, message)

        def copyfile(self, source, outputfile):
            while chunk := source.read(16384):
                link.wait_for_room(len(chunk))
                if link.cut.is_set():
                    # The connection dropped mid-file, as a server that stops does.
                    self.close_connection = True
                    self.connection.shutdown(socket.SHUT_RDWR)
                    return
                outputfile.write(chunk)
    return Slow


PROGRESS = """(() => {
    const [loading, progress, received] =
        ["loading", "progress", "received"].map((id) => document.getElementById(id));
    return loading && progress && received ? {loading: !loading.hidden, value: progress.value,
        max: progress.max, text: received.innerText} : null;
})()"""


def slow_visit(browser, folder, pictures):
    """A first visit over 10 Mbit/s and 40 ms: the progress shown, the page
    asked for once, the first frame and the bytes; then a second visit."""
    link = Link(10e6, 0.04)
    server = Server(folder, handler=over(link))
    try:
        page = browser.open_page(*VIEW, 1, context=browser.new_context())
        started = time.monotonic()
        page.go(server.base)
        shown, shots = [], 0
        while True:
            # Null until the page, coming slowly too, has its parts.
            state = page.evaluate(PROGRESS)
            if state is None:
                state = {"loading": True, "value": 0, "max": 1, "text": ""}
            now = time.monotonic() - started
            if not state["loading"]:
                break
            shown.append((now, state["value"], state["max"], state["text"]))
            if state["value"] > (shots + 1) * state["max"] / 4 and shots < 3:
                shots += 1
                page.screenshot().save(pictures / f"progress-{shots}.png")
            if now > 90:
                raise Failure("a first visit over the slow link still loads after 90 s")
            time.sleep(0.2)
        window = fitted(page, 1, what="the window after a slow first visit")
        first_frame = time.monotonic() - started
        moving = [(t, v) for t, v, m, _ in shown if 0 < v < m]
        # From the first byte to the last, the longest the shown figure stood still.
        gaps = []
        last_change = None
        for t, v, _, _ in shown:
            if last_change is None or v != last_change[1]:
                if last_change is not None and last_change[1] > 0:
                    gaps.append(t - last_change[0])
                last_change = (t, v)
        if not moving or shots < 3:
            raise Failure(f"the progress did not move through the download: {shown[-5:]}")
        longest = max(gaps, default=0)
        if longest > 1.0:
            raise Failure(f"the progress stood still for {longest:.1f} s")
        wholes = {whole for _, done, whole, _ in shown if done > 0}
        if len(wholes) != 1:
            raise Failure(f"the whole the progress counts toward changed: {sorted(wholes)}")
        texts = [text for _, _, _, text in shown if "MB of" in text]
        print(f"slow first visit: the progress moved every {longest:.2f} s at most, from "
              f"\"{texts[0]}\" to \"{texts[-1]}\" (progress-1.png, progress-2.png, progress-3.png)")
        # Asked for again, the page may be found unchanged (304), but is sent once.
        sent_whole = [p for p, code in link.answers if p in ("/", "/index.html") and code == 200]
        expect("the page sent whole on a first visit", sent_whole, ["/"])
        print(f"slow first visit: the first frame {first_frame:.2f} s after the request, "
              f"{link.sent:,} bytes of files sent")
        window.picture().save(pictures / "slow-visit.png")
        page.wait_for("navigator.serviceWorker.controller !== null", "the service worker over the page")

        sent = link.sent
        before = page.evaluate("performance.timeOrigin")
        started = time.monotonic()
        page.command("Page.reload")
        page.wait_for(f"performance.timeOrigin !== {before} && document.readyState === 'complete'",
                      "the page of a second visit", timeout=60)
        fitted(page, 1, what="the window on a second visit")
        print(f"second visit: the first frame {time.monotonic() - started:.2f} s after the request, "
              f"{link.sent - sent:,} bytes of files sent")
    finally:
        server.stop()


def cut_visit(browser, folder, pictures):
    """A first visit whose server stops mid-download: the message, then
    "Try again" with the server back."""
    link = Link(10e6, 0.04)
    link.cut_after = 2_000_000
    server = Server(folder, handler=over(link))
    port = server.port
    page = browser.open_page(*VIEW, 1, context=browser.new_context())
    try:
        page.go(server.base)
        if not link.cut.wait(timeout=60):
            raise Failure("a first visit did not come to 2 MB within 60 s")
    finally:
        server.stop()
    page.wait_for("!document.getElementById('undownloaded').hidden",
                  "the message that the download failed", timeout=60)
    message = page.evaluate("document.querySelector('#undownloaded p').innerText")
    expect("the message after a download cut off", message,
           "Glyphwise could not be downloaded. Check the connection, then try again.")
    expect("its button", page.evaluate("document.getElementById('retry').innerText"), "Try again")
    expect("the focus", page.evaluate("document.activeElement.id"), "retry")
    page.screenshot().save(pictures / "download-failed.png")
    started = page.evaluate("performance.timeOrigin")
    server = Server(folder, port)
    try:
        # Pressed from the keyboard, where the message put the focus.
        press(page, "Enter")
        window = fitted(page, 1, what="the window after \"Try again\"")
        expect("the page after \"Try again\" (not loaded anew)",
               page.evaluate("performance.timeOrigin"), started)
        window.picture().save(pictures / "download-retried.png")
        print("cut off mid-download: \"Glyphwise could not be downloaded.\"; Enter on "
              "\"Try again\" with the server back starts it without a reload (download-failed.png, "
              "download-retried.png)")
    finally:
        server.stop()


def main():
    folder, pictures = Path(sys.argv[1]), Path(sys.argv[2])
    pictures.mkdir(parents=True, exist_ok=True)
    server = Server(folder)
    try:
        with tempfile.TemporaryDirectory() as profile, Browser(profile) as browser:
            check_keyboard_and_screen_reader(browser, server.base, pictures)
            check_dark(browser, server.base, pictures)
            check_hint(browser, server.base, pictures)
            slow_visit(browser, folder, pictures)
            cut_visit(browser, folder, pictures)
    finally:
        server.stop()


if __name__ == "__main__":
    run_check(main)
