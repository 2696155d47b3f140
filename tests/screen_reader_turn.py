"""Plays one whole turn of the running program as a learner with a screen
reader does, with Orca listening, and checks what Orca says: moves the focus
to each kind of control, presses the buttons with the space bar, finds the
drawn letter by choosing letters and asking until the professor says "Yes!",
opens About and closes it with its OK button, opens it again from the
keyboard (Alt, Return, Return) GLYPHWISE_ORCA_ABOUT_OPENINGS times (3 unless
set), and quits. The focus moves
through the accessibility interface (as a Tab would move it, without the
walk); every press is a real key press in the window.

    screen_reader_turn.py PID ORCA_DEBUG_LOG

Orca writes every utterance to its debug log as "SPEECH OUTPUT: '...'"; it
needs no speech synthesiser for that. Each press must be answered with its
words: the draw with "New letter shown.", a letter button with its letter
chosen, the professor with "Try Again." or "Yes!", never with the name of the
key alone. Nothing Orca says may name the drawn letter, except when the
learner moves to and presses its button. Prints Orca's lines of the turn;
exits non-zero, with the reason, at the first thing that is not as it should
be.
With GLYPHWISE_ORCA_RECORD=1 in the environment it checks nothing of what
Orca says and only prints it, to hear a program that says less.
Needs: Debian's orca, python3-pyatspi (run it with /usr/bin/python3),
xdotool, and the window on an X display.
"""

import os
import re
import string
import subprocess
import sys
import time

from accessible_turn import Window, find_application, find_window, name_of, press, wait_for
from checking import Failure, run_check

DRAW = "Press to for a new letter."
ASK = "Ask ProfessorMarrowby."
ABOUT_TITLE = "About Glyphwise."
ABOUT_TEXT = "Glyphwise was written in Quillform by Orvandel."
# How long Orca may take to answer a key or a focus change.
ANSWER_SECONDS = 5.0
# Once the words a step waits for are said, Orca may add to them for this long.
SETTLE_SECONDS = 0.1
# How long a box that has been read is listened to for the window under it
# coming back.
ABOUT_SETTLE_SECONDS = 1.0
# How often About is opened from the keyboard: what goes wrong there comes
# and goes.
ABOUT_OPENINGS = int(os.environ.get("GLYPHWISE_ORCA_ABOUT_OPENINGS", "3"))

UTTERANCE = re.compile(r"SPEECH OUTPUT: '(.*)'\s*(?:voice=\S+\s*)?(?:\{.*\})?\s*$")
RECORD = os.environ.get("GLYPHWISE_ORCA_RECORD") == "1"
KEY_ECHO = re.compile(r"^(space|tab)\s*$")


def names_button(caption, utterance):
    """Orca 43 says "Quit push button.", Orca 48 "Quit button."."""
    return re.match(rf"{re.escape(caption)}\.? (push )?button", utterance) is not None


def names_window(utterance):
    """Orca 43 and 48 say "Glyphwise! frame", Orca 51 "Glyphwise!"."""
    return re.match(r"Glyphwise!( frame)?\.?$", utterance) is not None


def words(text):
    return re.findall(r"[A-Za-z]+", text)


class Orca:
    """What Orca has said, read from its debug log as it grows."""

    def __init__(self, log_path):
        self.log = open(log_path, encoding="utf-8", errors="replace")
        self.said = []  # everything said, in order
        self.read()

    def read(self):
        for line in self.log.readlines():
            match = UTTERANCE.search(line)
            if match:
                self.said.append(match.group(1).strip())

    def during(self, act):
        """Does act; returns what Orca said while it ran."""
        self.read()
        start = len(self.said)
        act()
        self.read()
        return self.said[start:]

    def answer_to(self, act, wanted, what, start=None):
        """Does act, then returns what Orca said (from start on, else from
        then on) until it said something that wanted accepts, and a moment
        after."""
        self.read()
        if start is None:
            start = len(self.said)
        act()
        deadline = time.monotonic() + ANSWER_SECONDS
        while time.monotonic() < deadline:
            self.read()
            if any(wanted(u) for u in self.said[start:]):
                time.sleep(SETTLE_SECONDS)
                self.read()
                return self.said[start:]
            time.sleep(0.02)
        if RECORD:
            return self.said[start:]
        raise Failure(f"{what}: Orca said {self.said[start:]}, not what it should")


def key(name):
    """Presses and releases a key as a hand does, with a moment between: Qt
    6.4 takes an Alt let go at once for part of a shortcut."""
    subprocess.run(["xdotool", "keydown", name, "sleep", "0.05", "keyup", name], check=True)


def give_keyboard_to_window():
    windows = subprocess.run(["xdotool", "search", "--name", "^Glyphwise!$"], check=True,
                             capture_output=True, text=True).stdout.split()
    subprocess.run(["xdotool", "windowfocus", "--sync", windows[0]], check=True)


def focus(accessible):
    if not accessible.queryComponent().grabFocus():
        raise Failure(f'"{name_of(accessible)}" did not take the focus')


def spoken(utterances):
    """The utterances that are more than the echo of a key."""
    return [u for u in utterances if not KEY_ECHO.match(u)]


class Turn:
    def __init__(self, app, window, orca):
        self.app = app
        self.window = window
        self.orca = orca
        self.lines = []  # (what was done, what Orca said)

    def focus_on(self, caption):
        button = self.window.buttons[caption]
        said = self.orca.answer_to(lambda: focus(button),
                                   lambda u: names_button(caption, u),
                                   f'the focus on "{caption}"')
        self.lines.append((f'focus on "{caption}"', said))

    def press(self, caption, answer, phrase):
        """Presses the focused button with the space bar; Orca must then say
        phrase, after the key's echo and not in place of it."""
        said = self.orca.answer_to(lambda: key("space"), lambda u: phrase in u,
                                   f'space on "{caption}"')
        if not spoken(said) and not RECORD:
            raise Failure(f'space on "{caption}": Orca said only {said}')
        self.lines.append((f'space on "{caption}" ({answer})', said))
        return said

    def window_opens(self):
        """The window takes the keyboard with the focus on the draw button."""
        said = self.orca.answer_to(lambda: None, lambda u: names_button(DRAW, u),
                                   'the window "Glyphwise!" taking the keyboard', start=0)
        self.lines.append(("the window opens", said))

    def draw(self):
        self.press(DRAW, "a new letter", "New letter shown.")

    def choose_and_ask(self, letter):
        """Chooses the letter and asks the professor; returns the verdict heard."""
        capital = letter.upper()
        self.focus_on(capital)
        self.press(capital, f"{letter} chosen", f"{letter} chosen.")
        self.focus_on(ASK)
        said = self.orca.answer_to(lambda: key("space"),
                                   lambda u: "Yes!" in u or "Try Again." in u, f'space on "{ASK}"')
        verdicts = [v for v in ("Yes!", "Try Again.") if any(v in u for u in said)]
        if RECORD and not verdicts:
            verdicts = [name_of(self.window.labels["Label3"])]
        if len(verdicts) != 1:
            raise Failure(f"the professor's verdict was heard as {said}")
        self.lines.append((f'space on "{ASK}" ({verdicts[0]})', said))
        label3 = name_of(self.window.labels["Label3"])
        if label3 != verdicts[0]:
            raise Failure(f'Orca said "{verdicts[0]}", Label3 shows "{label3}"')
        return verdicts[0]

    def find_the_letter(self):
        """Chooses letters and asks until the professor says "Yes!", as a
        learner who cannot see the glyph would; returns the letter."""
        for letter in string.ascii_lowercase:
            if self.choose_and_ask(letter) == "Yes!":
                return letter
        raise Failure('no letter gave "Yes!"')

    def about_and_ok(self):
        said = self.orca.answer_to(lambda: press(self.window.about),
                                   lambda u: names_button("OK", u) or u.endswith(" OK button."),
                                   "About")
        heard = " ".join(said)
        for part in (ABOUT_TITLE[:-1], ABOUT_TEXT, "OK"):
            if part not in heard:
                raise Failure(f'Orca read the About box as {said}, without "{part}"')
        self.lines.append(("About", said))
        self.ok()

    def ok(self):
        """Closes the About box with the space bar on its OK button."""
        find_window(self.app, ABOUT_TITLE)

        def close():
            key("space")
            wait_for("the About box closing",
                     lambda: all(w is None or name_of(w) != ABOUT_TITLE for w in self.app))

        self.lines.append(('space on "OK"', self.orca.during(close)))
        # As a window manager gives the keyboard back to the window under the box.
        said = self.orca.answer_to(give_keyboard_to_window,
                                   names_window, "back in the window")
        self.lines.append(("back in the window", said))

    def about_by_keys(self):
        """Opens About from the keyboard, as a learner does: Alt to the menu
        bar, Return to open the menu, Return on its item. Orca must read the
        box whole (its title, its text and OK) once, and nothing of the window
        under it in between."""
        said = self.orca.answer_to(lambda: key("alt"), lambda u: u.startswith("About"), "Alt")
        self.lines.append(("Alt", said))
        said = self.orca.answer_to(lambda: key("Return"), lambda u: u.startswith("About"),
                                   "Return on the menu About")
        self.lines.append(('Return on "About"', said))
        self.orca.read()
        start = len(self.orca.said)
        self.orca.answer_to(lambda: key("Return"),
                            lambda u: names_button("OK", u) or u.endswith(" OK button."),
                            "Return on the item About", start=start)
        # Orca hears of the window under the box a moment later, if it comes back.
        time.sleep(ABOUT_SETTLE_SECONDS)
        self.orca.read()
        said = self.orca.said[start:]
        self.lines.append(('Return on the item "About"', said))
        heard = " ".join(said)
        for part in (ABOUT_TITLE[:-1], ABOUT_TEXT, "OK"):
            if part not in heard and not RECORD:
                raise Failure(f'Orca read the About box as {said}, without "{part}"')
        # Orca 48 answers a key at once and reads the window that is active
        # when it comes to the key, before the events Qt sent earlier: had the
        # menu closed into the window, it would read the box, the window and
        # its button, and the box again.
        titles = [u for u in said if ABOUT_TITLE[:-1] in u]
        window = [u for u in said if names_window(u)
                  or any(names_button(c, u) for c in self.window.buttons)]
        if (len(titles) != 1 or window) and not RECORD:
            raise Failure(f"Orca read the About box as {said}: the window under it came back")

    def quit(self):
        self.focus_on("Quit")
        key("space")
        self.lines.append(('space on "Quit"', []))


def check_letter_never_spoken(turn, drawn):
    """Only the letter's own button and its choice may name the drawn letter."""
    for done, said in turn.lines:
        for utterance in said:
            if names_button(drawn.upper(), utterance) or f"{drawn} chosen." in utterance:
                continue
            if drawn in words(utterance) or drawn.upper() in words(utterance):
                # "a" is also a word of the draw button's caption.
                if not (drawn == "a" and utterance.startswith(DRAW)):
                    raise Failure(f'after {done}, Orca said "{utterance}", naming the letter')


def main():
    pid = int(sys.argv[1])
    orca = Orca(sys.argv[2])
    app = find_application(pid)
    window = Window(app)
    turn = Turn(app, window, orca)

    turn.window_opens()
    turn.draw()
    drawn = turn.find_the_letter()
    if drawn == "a":  # a wrong letter and Ask, after the right one
        turn.choose_and_ask("b")
    turn.about_and_ok()
    for _ in range(ABOUT_OPENINGS):
        turn.about_by_keys()
        turn.ok()
    if not RECORD:
        check_letter_never_spoken(turn, drawn)
    for done, said in turn.lines:
        print(f"{done}: {' | '.join(said)}")
    if not RECORD:
        print(f'Orca heard every press answered; the drawn letter "{drawn}" was named only by '
              "its own button")
    if not RECORD:
        print(f"About opened from the keyboard {ABOUT_OPENINGS} times: read whole and once each "
              "time")
    turn.quit()


if __name__ == "__main__":
    run_check(main)
