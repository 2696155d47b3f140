"""Plays one whole turn of the running program through the accessibility
interface (AT-SPI), as a screen reader or an automation tool drives it: finds
the window and every control by its caption, draws a letter, finds it as a
learner who cannot see the glyph must, by choosing letters and asking until
the professor says "Yes!", opens and closes About, and presses Quit. Every
press goes through the control's accessible action, never the pointer. Each
press must be announced to a screen reader (the events Orca listens to):
"New letter shown.", the letter chosen, the verdict; no name, description or
announcement may give the drawn letter away.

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

from checking import Failure, run_check
from form_design import CONTROLS, DESIGN, LETTER_BUTTONS

BUTTON_CAPTIONS = (
    [CONTROLS["Command1"]["caption"]]
    + list(LETTER_BUTTONS)
    + [CONTROLS["Command28"]["caption"], CONTROLS["Command29"]["caption"]]
)
FRAME_CAPTIONS = [CONTROLS["Frame1"]["caption"], CONTROLS["Frame2"]["caption"]]
PORTRAIT = "Portrait of Professor Marrowby"
# The client area at the design's scale.
CLIENT_SIZE = tuple(t // DESIGN["twips_per_pixel"] for t in DESIGN["client"])
ABOUT_TEXT = "Glyphwise was written in Quillform by Orvandel."
ABOUT_TITLE = "About Glyphwise."
ACTION_ANSWER_SECONDS = 0.5

GLYPH_NAME = "Tengwar glyph to read"
NEW_LETTER = "New letter shown."
VERDICTS = ("Yes!", "Try Again.")


def take_events():
    """Delivers the accessibility events that have come in to their listeners."""
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def wait_for(what, find, seconds=10.0):
    """Returns find()'s first true answer, asking until the time is up."""
    deadline = time.monotonic() + seconds
    while True:
        take_events()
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


class Announcements:
    """What the program announces to a screen reader without moving the
    focus: an announcement (Qt 6.8 and later) or a notification coming into
    view (before), as Orca hears them."""

    def __init__(self):
        self.heard = []
        pyatspi.Registry.registerEventListener(self.on_event, "object:announcement",
                                               "object:state-changed:showing")

    def on_event(self, event):
        if event.type.startswith("object:announcement"):
            self.heard.append(str(event.any_data))
        elif event.detail1 and event.source.getRole() == pyatspi.ROLE_NOTIFICATION:
            self.heard.append(event.source.name)

    def after(self, act, wanted, what):
        """Does act; returns the first announcement then that wanted accepts."""
        take_events()
        start = len(self.heard)
        act()
        try:
            return wait_for(what, lambda: next((a for a in self.heard[start:] if wanted(a)), None),
                            5)
        except Failure:
            raise Failure(f"{what}: announced {self.heard[start:]}") from None


def check_sizes(window):
    client = size_of(window.client)
    if client != CLIENT_SIZE:
        raise Failure(f"client area is {client[0]}x{client[1]}, not "
                      f"{CLIENT_SIZE[0]}x{CLIENT_SIZE[1]}")
    whole = size_of(window.frame)
    print(f"client area {client[0]}x{client[1]}, window with menu bar {whole[0]}x{whole[1]}")


def check_letter_not_given(window, drawn=None):
    """Label1 says what it is, not the letter; an empty label does not read
    as its frame's caption."""
    label1 = window.labels["Label1"]
    if name_of(label1) != GLYPH_NAME:
        raise Failure(f'Label1 reads "{name_of(label1)}", not "{GLYPH_NAME}"')
    if drawn is None:
        return
    if drawn in label1.description.split():
        raise Failure(f'Label1\'s description "{label1.description}" names the letter')
    try:
        text = label1.queryText().getText(0, -1)
    except NotImplementedError:
        return  # no text to read but its name
    if drawn in text.split():
        raise Failure(f'Label1\'s text reads "{text}", the letter')


def choose_and_ask(window, announcements, letter):
    """Chooses the letter and asks the professor; returns the verdict."""
    chosen = f"{letter} chosen."
    announcements.after(lambda: press(window.buttons[letter.upper()]),
                        lambda heard: heard == chosen, f'"{letter.upper()}"')
    window.wait_until_shows("Label2", lambda shown: shown == letter, f'"{letter}"')
    verdict = announcements.after(lambda: press(window.buttons["Ask ProfessorMarrowby."]),
                                  lambda heard: heard in VERDICTS, '"Ask ProfessorMarrowby."')
    window.wait_until_shows("Label3", lambda shown: shown == verdict, f'"{verdict}"')
    print(f'pressed "{letter.upper()}": announced "{chosen}"; pressed "Ask ProfessorMarrowby.": '
          f'announced "{verdict}", Label3 shows it')
    return verdict


def play_turn(window, announcements):
    """Draws a letter and finds it by asking; returns it."""
    if window.shows("Label3") != "":
        raise Failure(f'the empty Label3 reads "{window.shows("Label3")}"')
    check_letter_not_given(window)
    announcements.after(lambda: press(window.buttons["Press to for a new letter."]),
                        lambda heard: heard == NEW_LETTER, '"Press to for a new letter."')
    print(f'pressed "Press to for a new letter.": announced "{NEW_LETTER}"')
    check_letter_not_given(window)
    start = len(announcements.heard)
    drawn = next((letter for letter in string.ascii_lowercase
                  if choose_and_ask(window, announcements, letter) == "Yes!"), None)
    if drawn is None:
        raise Failure('no letter gave "Yes!"')
    if drawn == "a":  # a wrong letter and its verdict after the right one
        if choose_and_ask(window, announcements, "b") != "Try Again.":
            raise Failure('"b" after "a" did not give "Try Again."')
    check_letter_not_given(window, drawn)
    tries = announcements.heard[start:]
    for heard in tries:
        if drawn in heard.split() and heard != f"{drawn} chosen.":
            raise Failure(f'announced "{heard}", naming the drawn letter')
    if tries.count("Yes!") != 1 or tries.count("Try Again.") != len(tries) // 2 - 1:
        raise Failure(f"the verdicts were {tries[1::2]}")
    print(f'the drawn letter "{drawn}" was found by asking; nothing named it')


def open_and_close_about(app, window):
    before = {label: window.shows(label) for label in window.labels}
    seconds = press(window.about)
    print(f"About's action answered in {seconds * 1000:.1f} ms")
    if seconds > ACTION_ANSWER_SECONDS:
        raise Failure(f"About's action took {seconds:.2f} s to answer")

    box = find_window(app, ABOUT_TITLE)
    labels = [c for c in descendants(box) if c.getRole() == pyatspi.ROLE_LABEL]
    texts = [name_of(c) for c in labels]
    if ABOUT_TEXT not in texts:
        raise Failure(f'the About box reads {texts}, not "{ABOUT_TEXT}"')
    # A screen reader reads an alert's text from the labels that take no focus.
    if labels[texts.index(ABOUT_TEXT)].getState().contains(pyatspi.STATE_FOCUSABLE):
        raise Failure("the About box's text can take the focus, so screen readers leave it out")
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
    announcements = Announcements()
    window = Window(app)
    print(f'found window "Glyphwise!" and its {len(BUTTON_CAPTIONS)} buttons, '
          f'{len(FRAME_CAPTIONS)} frames, 3 labels, the portrait and the About item')
    check_sizes(window)
    play_turn(window, announcements)
    open_and_close_about(app, window)
    quit_program(window)


if __name__ == "__main__":
    run_check(main)
