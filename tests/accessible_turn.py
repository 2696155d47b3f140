"""Plays one whole turn of the running program through the accessibility
interface (AT-SPI), as a screen reader or an automation tool drives it: finds
the window and every control by its caption, draws a letter, answers wrong
and then right, opens and closes About, and presses Quit. Every press goes
through the control's accessible action, never the pointer.

    accessible_turn.py PID

PID is the program's process. Prints what it measured; exits non-zero, with
the reason, at the first thing that is not as it should be. The caller checks
the program's exit status and output after Quit.
Needs: Debian's python3-pyatspi (run it with /usr/bin/python3) and a session
bus with the accessibility bus (at-spi2-core).
"""

import string
import sys
import time

import pyatspi
from gi.repository import GLib

BUTTON_CAPTIONS = (
    ["Press to for a new letter."]
    + list(string.ascii_uppercase)
    + ["Ask ProfessorMarrowby.", "Quit"]
)
FRAME_CAPTIONS = ["What Letter is this?", "Marrowby Says..."]
PORTRAIT = "Portrait of Professor Marrowby"
CLIENT_SIZE = (558, 403)  # 8370 x 6045 twips at 15 twips to the pixel
ABOUT_TEXT = "Glyphwise was written in Quillform by Orvandel."
ABOUT_TITLE = "About Glyphwise."
ACTION_ANSWER_SECONDS = 0.5

# The turn, step by step: press the button with this caption, then the label
# must show this text. {drawn} is the letter Label1 shows after the draw, and
# {other} the next letter of the alphabet after it; capitals for the buttons.
TURN = [
    ("Press to for a new letter.", "Label1", "{drawn}"),
    ("{OTHER}", "Label2", "{other}"),
    ("Ask ProfessorMarrowby.", "Label3", "Try Again."),
    ("{DRAWN}", "Label2", "{drawn}"),
    ("Ask ProfessorMarrowby.", "Label3", "Yes!"),
]


class Failure(Exception):
    pass


def wait_for(what, find, seconds=10.0):
    """Returns find()'s first true answer, asking until the time is up."""
    deadline = time.monotonic() + seconds
    while True:
        found = find()
        if found:
            return found
        if time.monotonic() > deadline:
            raise Failure(f"{what}: not found within {seconds:g} s")
        time.sleep(0.05)


def name_of(accessible):
    accessible.clearCache()  # read what the program shows now
    return accessible.name


def descendants(accessible):
    for child in accessible:
        if child is not None:
            yield child
            yield from descendants(child)


def find_application(pid):
    def application():
        desktop = pyatspi.Registry.getDesktop(0)
        return next((app for app in desktop if app is not None and app.get_process_id() == pid),
                    None)

    return wait_for(f"the program (process {pid}) on the accessibility bus", application)


def find_window(app, title):
    def window():
        return next((w for w in app if w is not None and name_of(w) == title), None)

    return wait_for(f'window "{title}"', window)


def size_of(accessible):
    extents = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return extents.width, extents.height


def press(accessible):
    """Presses a control through its accessible action; returns the seconds
    the call took to be answered."""
    action = accessible.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if "Press" not in names:
        raise Failure(f'"{name_of(accessible)}" offers no Press action: {names}')
    start = time.monotonic()
    try:
        action.doAction(names.index("Press"))
    except GLib.Error as error:
        raise Failure(f'"{name_of(accessible)}" did not answer its Press action within '
                      f"{time.monotonic() - start:.1f} s: {error.message}") from None
    return time.monotonic() - start


class Window:
    """The controls of the window "Glyphwise!", found by their captions."""

    def __init__(self, app):
        self.frame = find_window(app, "Glyphwise!")
        controls = list(descendants(self.frame))

        def one(role, name):
            found = [c for c in controls if c.getRole() == role and name_of(c) == name]
            if len(found) != 1:
                raise Failure(f'{len(found)} controls "{name}" with role {role}, not 1')
            return found[0]

        self.buttons = {c: one(pyatspi.ROLE_PUSH_BUTTON, c) for c in BUTTON_CAPTIONS}
        frames = [one(pyatspi.ROLE_PANEL, c) for c in FRAME_CAPTIONS]
        one(pyatspi.ROLE_IMAGE, PORTRAIT)
        self.labels = {
            "Label1": self.only_label_in(frames[0]),
            "Label2": one(pyatspi.ROLE_LABEL, "_"),
            "Label3": self.only_label_in(frames[1]),
        }
        self.menu_bar = one(pyatspi.ROLE_MENU_BAR, "")
        menus = [c for c in self.menu_bar if c is not None]
        items = [c for c in descendants(self.menu_bar) if c.getRole() == pyatspi.ROLE_MENU_ITEM
                 and c not in menus]
        if [name_of(c) for c in menus] != ["About"] or [name_of(c) for c in items] != ["About"]:
            raise Failure("the menu bar does not hold one menu About with one item About")
        self.about = items[0]
        client = [c for c in self.frame if c is not None and c != self.menu_bar]
        if len(client) != 1:
            raise Failure(f"the window holds {len(client)} parts besides the menu bar, not 1")
        self.client = client[0]

    @staticmethod
    def only_label_in(frame):
        labels = [c for c in frame if c is not None and c.getRole() == pyatspi.ROLE_LABEL]
        if len(labels) != 1:
            raise Failure(f'frame "{frame.name}" holds {len(labels)} labels, not 1')
        return labels[0]

    def shows(self, label):
        return name_of(self.labels[label])

    def wait_until_shows(self, label, wanted, description):
        try:
            return wait_for(label, lambda: wanted(self.shows(label)) and self.shows(label), 5)
        except Failure:
            raise Failure(f'{label} shows "{self.shows(label)}", not {description}') from None


def check_sizes(window):
    client = size_of(window.client)
    if client != CLIENT_SIZE:
        raise Failure(f"client area is {client[0]}x{client[1]}, not "
                      f"{CLIENT_SIZE[0]}x{CLIENT_SIZE[1]}")
    whole = size_of(window.frame)
    print(f"client area {client[0]}x{client[1]}, window with menu bar {whole[0]}x{whole[1]}")


def is_one_letter(text):
    return len(text) == 1 and text in string.ascii_lowercase


def play_turn(window):
    letters = {}
    for caption, label, expected in TURN:
        button = caption.format(**letters)
        press(window.buttons[button])
        # A button's Press action clicks it a moment later, as a pointer would.
        if not letters:  # the draw: learn the letter
            drawn = window.wait_until_shows(label, is_one_letter, "one letter")
            other = string.ascii_lowercase[(string.ascii_lowercase.index(drawn) + 1) % 26]
            letters = {"drawn": drawn, "DRAWN": drawn.upper(),
                       "other": other, "OTHER": other.upper()}
        text = expected.format(**letters)
        window.wait_until_shows(label, lambda shown: shown == text, f'"{text}"')
        print(f'pressed "{button}": {label} shows "{text}"')


def open_and_close_about(app, window):
    before = {label: window.shows(label) for label in window.labels}
    seconds = press(window.about)
    print(f"About's action answered in {seconds * 1000:.1f} ms")
    if seconds > ACTION_ANSWER_SECONDS:
        raise Failure(f"About's action took {seconds:.2f} s to answer")

    box = find_window(app, ABOUT_TITLE)
    texts = [name_of(c) for c in descendants(box) if c.getRole() == pyatspi.ROLE_LABEL]
    if ABOUT_TEXT not in texts:
        raise Failure(f'the About box reads {texts}, not "{ABOUT_TEXT}"')
    buttons = [c for c in descendants(box) if c.getRole() == pyatspi.ROLE_PUSH_BUTTON]
    if [name_of(b) for b in buttons] != ["OK"]:
        raise Failure(f"the About box has the buttons {[name_of(b) for b in buttons]}")
    print(f'About box "{ABOUT_TITLE}" reads "{ABOUT_TEXT}"')

    press(buttons[0])
    wait_for("the About box closing",
             lambda: all(w is None or name_of(w) != ABOUT_TITLE for w in app))
    after = {label: window.shows(label) for label in window.labels}
    if after != before:
        raise Failure(f"About changed the labels from {before} to {after}")
    print("About box closed by its OK button; the labels are as they were")


def quit_program(window):
    try:
        press(window.buttons["Quit"])
    except Failure:
        pass  # the program may end before it answers
    print('pressed "Quit"')


def main():
    pid = int(sys.argv[1])
    app = find_application(pid)
    window = Window(app)
    print(f'found window "Glyphwise!" and its {len(BUTTON_CAPTIONS)} buttons, '
          f'{len(FRAME_CAPTIONS)} frames, 3 labels, the portrait and the About item')
    check_sizes(window)
    play_turn(window)
    open_and_close_about(app, window)
    quit_program(window)


if __name__ == "__main__":
    try:
        main()
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        sys.exit(1)
