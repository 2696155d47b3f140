"""What a screen reader on Windows is told of glyphwise.exe, asked under
Wine through UI Automation by a client of our own (uia_probe.exe):

- every control by its kind and name, Label1 as "Tengwar glyph to read"
  and never by its letter, before and after a turn;
- the announcements after a draw, a letter and Ask handed to UI
  Automation as notification events, each with its text.

Wine 10's UI Automation ends there: its UiaRaiseNotificationEvent takes
the event and drops it, and its IUIAutomation5 refuses a handler for
notification events, so no client under Wine hears them. What reaches
UI Automation is read from Wine's own trace of the call.

    check_windows_accessibility.py GLYPHWISE_EXE WINE_PROBE_EXE UIA_PROBE_EXE

Run inside tests/wine_session.sh. Needs: wine, xdotool, ImageMagick.
"""

import os
import re
import subprocess
import sys
import tempfile
import time
from pathlib import Path

import check_windows_program as program
from checking import Failure, expect, run_check

LETTER_NAMES = [("button", letter) for letter in program.BUTTON_LETTERS]


def expected_tree(chosen, verdict):
    return ([("window", "Glyphwise!"), ("menu bar", ""), ("menu item", "About"), ("group", ""),
             ("button", "Press to for a new letter."), ("group", "What Letter is this?"),
             ("text", "Tengwar glyph to read"), ("image", "Portrait of Professor Marrowby")] +
            LETTER_NAMES +
            [("text", chosen), ("button", "Ask ProfessorMarrowby."),
             ("group", "Marrowby Says..."), ("text", verdict), ("button", "Quit")])


def told_a_turn(told):
    """Whether UI Automation is told of a whole turn: "w" chosen and a verdict."""
    return (len(told) > 1 and told[-2][1] in ("Yes!", "Try Again.") and
            told == expected_tree("w", told[-2][1]))


def tree(uia):
    out = program.run("wine", uia, "tree", program.TITLE)
    return [tuple(line.split(": ", 1)[1].rstrip("\r").split(" | ", 1))
            for line in out.splitlines() if line.startswith("element: ")]


def announcements(trace):
    """The texts the program handed to UiaRaiseNotificationEvent."""
    return re.findall(r'UiaRaiseNotificationEvent \([^,]*, \d+, \d+, L"([^"]*)"',
                      trace.read_text(errors="replace"))


def main():
    exe, probe, uia = sys.argv[1:4]
    program.PROBE = probe
    work = Path(tempfile.mkdtemp())
    trace = work / "trace"
    # Wine's trace of its UI Automation's unfinished parts, and nothing else.
    environment = dict(os.environ, WINEDEBUG="-all,fixme+uiautomation")
    with open(trace, "w") as output:
        running = subprocess.Popen(["wine", exe], stdout=output, stderr=subprocess.STDOUT,
                                   env=environment)
    try:
        found = program.probe("window", program.TITLE)
        width, height = map(int, found["client_size"].split())
        origin_x, origin_y = map(int, found["client_origin"].split())
        window = program.Window((origin_x, origin_y + height - program.CLIENT[1]))
        program.wait_for_first_frame(window)
        expect("what UI Automation is told at start", tree(uia), expected_tree("_", ""))

        window.click_control(program.BUTTONS["Command1"])
        window.click_control(program.BUTTONS["W"])
        window.click_control(program.BUTTONS["Command28"])
        # Told once the program has taken the three clicks: Label2 "w" and a
        # verdict in Label3.
        deadline = time.monotonic() + 30
        after = tree(uia)
        while not told_a_turn(after) and time.monotonic() < deadline:
            time.sleep(0.1)
            after = tree(uia)
        verdict = after[-2][1] if len(after) > 1 else None
        if verdict not in ("Yes!", "Try Again."):
            raise Failure(f"Label3 is told to UI Automation as {verdict!r}")
        expect("what UI Automation is told after a turn", after, expected_tree("w", verdict))
        print("Label1 stays \"Tengwar glyph to read\", never its letter")
        expect("announcements handed to UI Automation", announcements(trace),
               ["New letter shown.", "w chosen.", verdict])
        handler = dict(line.split(": ", 1) for line in
                       program.run("wine", uia, "notifications", program.TITLE).splitlines()
                       if ": " in line)
        print(f"a client's handler for notification events: {handler.get('notification_handler')}"
              " (Wine's UI Automation: not a check)")
        window.click_control(program.BUTTONS["Command29"])
        running.wait(timeout=10)
    finally:
        if running.poll() is None:
            running.kill()


if __name__ == "__main__":
    run_check(main)
