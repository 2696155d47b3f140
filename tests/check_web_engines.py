"""Plays a whole turn of the web program, served from 127.0.0.1, in the
engines of Firefox and Safari as Debian 13 ships them: Firefox ESR headless
through its built-in Marionette, and WebKitGTK's MiniBrowser through
WebKitWebDriver on a virtual X screen (Xvfb). In each:

- the page "Glyphwise!" loads and the window stands whole in it;
- a draw inks a glyph in Label1; every letter shows in Label2, and exactly
  one of the 26 gives "Yes!", the 25 others "Try Again.";
- About opens its box over the window, and OK closes it;
- Quit ends the program, and the page says so;
- loaded again, the engine's accessibility gives every button its role and
  name from the start, and a whole turn, About and Quit go from the keyboard
  alone, the page's live region saying each press's message.

    check_web_engines.py FOLDER PICTURES_DIR ENGINE...   (firefox, webkit)

Needs: firefox-esr; webkit2gtk-driver and xvfb.
"""

import sys
import tempfile
import time
from pathlib import Path

from checking import Failure, expect, run_check
from form_design import CONTROLS
from web_keyboard import keyboard_turn
from web_window import BUTTON_LETTERS, Server, close_about, load, open_about, play_turn, quit_program
from webdriver import Firefox, WebKit

# Small enough that its pictures read quickly, as large as a small laptop's page.
VIEW = (800, 600)
NAMES = {"firefox": "Firefox ESR", "webkit": "WebKitGTK"}


def whole_in_page(window, name):
    frame = window.found["frame"]
    view = window.page.evaluate("[innerWidth, innerHeight]")
    if frame[0] < 0 or frame[1] < 0 or frame[0] + frame[2] > view[0] or frame[1] + frame[3] > view[1]:
        raise Failure(f"{name}: the window {frame} does not stand whole in the page {view}")
    print(f"{name}: the window {frame[2]:.0f} x {frame[3]:.0f} stands whole in the page "
          f"{view[0]} x {view[1]}, its client area {window.client[0]} x {window.client[1]}")


# The window's buttons in the accessibility that Qt gives the page: an element
# each, behind the window's canvas.
BUTTONS = """[...document.querySelector('#screen #qt-shadow-container').shadowRoot
    .querySelectorAll('.qt-window-a11y-container button')]"""
BUTTON_NAMES = (["Press to for a new letter."] + list(BUTTON_LETTERS) +
                ["Ask ProfessorMarrowby.", "Quit"])
# The frames and the portrait, which the page names from what the program tells it.
NAMED_PARTS = """[...document.querySelector('#screen #qt-shadow-container').shadowRoot
    .querySelectorAll('.qt-window-a11y-container :is([role=group], [role=img])')]"""
PARTS = sorted([("group", c["caption"]) for c in CONTROLS.values()
                if c["name"].startswith("Frame")] + [("img", "Portrait of Professor Marrowby")])


def check_accessible_buttons(page, name):
    """The roles and names the engine itself gives a screen reader."""
    elements = [next(iter(e.values())) for e in page.evaluate(BUTTONS)]
    given = [(page.computed(e, "role"), page.computed(e, "label")) for e in elements]
    buttons = [label for role, label in given if role == "button"]
    expect(f"{name}: the buttons' accessible names", buttons, BUTTON_NAMES)
    if ("menuitem", "About") not in given:
        raise Failure(f"{name}: no menu item \"About\" among {given}")
    parts = [next(iter(e.values())) for e in page.evaluate(NAMED_PARTS)]
    # An engine may give an image's role by its ARIA name or its own.
    given = sorted((page.computed(e, "role").replace("image", "img"), page.computed(e, "label"))
                   for e in parts)
    expect(f"{name}: the frames' and the portrait's roles and names", given, PARTS)
    print(f"{name}: {len(buttons)} buttons, the menu item About, the frames and the portrait, "
          "named, from load")


def one_engine(engine, folder, pictures):
    name = NAMES[engine]
    server = Server(folder)
    started = time.monotonic()
    try:
        with tempfile.TemporaryDirectory() as profile:
            log = pictures / f"{engine}.log"
            session = Firefox(Path(profile), VIEW, log) if engine == "firefox" else \
                WebKit(VIEW, log)
            with session as page:
                version = page.evaluate("navigator.userAgent")
                print(f"{name}: {version}")
                window = load(page, server.base, 1, name=name)
                window.shot.save(pictures / f"{engine}-window.png")
                whole_in_page(window, name)
                play_turn(window, name)
                window.picture().save(pictures / f"{engine}-turn.png")
                box = open_about(window)
                window.picture().save(pictures / f"{engine}-about.png")
                main = window.found["frame"]
                frame = box["frame"]
                if not (main[0] < frame[0] + frame[2] / 2 < main[0] + main[2] and
                        main[1] < frame[1] + frame[3] / 2 < main[1] + main[3]):
                    raise Failure(f"{name}: the box {frame} does not stand over the window {main}")
                close_about(window, box)
                print(f"{name}: About opens its box over the window; OK closes it")
                quit_program(window)
                print(f"{name}: Quit ends it: \"Glyphwise has ended.\"")
                window = load(page, server.base, 1, name=f"{name}, again")
                check_accessible_buttons(page, name)
                keyboard_turn(window, name)
                page.screenshot().save(pictures / f"{engine}-keyboard-ended.png")
    finally:
        server.stop()
    print(f"{name}: a whole turn in {time.monotonic() - started:.0f} s")


def main():
    folder, pictures = Path(sys.argv[1]), Path(sys.argv[2])
    pictures.mkdir(parents=True, exist_ok=True)
    for engine in sys.argv[3:]:
        if engine not in NAMES:
            raise Failure(f"no such engine: {engine}")
        one_engine(engine, folder, pictures)


if __name__ == "__main__":
    run_check(main)
