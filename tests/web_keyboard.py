"""A learner's turn on the web program from the keyboard alone, in any
browser the web checks drive, and what the page's live region says of it:
from load, Space draws (the focus starts on the draw button), Tab and Space
choose the letter after it, Tab on past the letters reaches Ask, About opens by Alt+A and
Enter and closes by Space on OK, and Tab and Space press
Quit. The live region says each press's message as the desktop program's
announcer does, and never the drawn letter."""

from checking import Failure, expect
from web_window import ABOUT_TITLE, WINDOWS, blue_ink, dark, windows

# The key's name, its W3C WebDriver code, and its DevTools key, code,
# virtual key code and text.
KEYS = {"Space": ("\ue00d", " ", "Space", 32, " "),
        "A": ("a", "a", "KeyA", 65, "a"),
        "Tab": ("\ue004", "Tab", "Tab", 9, ""),
        "Enter": ("\ue007", "Enter", "Enter", 13, "\r"),
        "Alt": ("\ue00a", "Alt", "AltLeft", 18, "")}
VERDICTS = ("Yes!", "Try Again.")
# Where the letter A (Command2) and Ask (Command28) stand in the tab order, which walks the
# buttons by their numbers.
A, ASK = 2, 28


def press(page, name, alt=False):
    """A key pressed and let go, with Alt held about it where asked, sent
    to the page's focused element as a keyboard's would be."""
    keys = (["Alt"] if alt else []) + [name]
    if hasattr(page, "command"):  # Chromium's DevTools
        for kind, order in (("keyDown", keys), ("keyUp", keys[::-1])):
            for key in order:
                _, value, code, virtual, text = KEYS[key]
                event = {"type": kind, "key": value, "code": code, "windowsVirtualKeyCode": virtual,
                         "modifiers": 1 if alt and (kind == "keyDown" or key != "Alt") else 0}
                if kind == "keyDown" and text and not alt:
                    event["text"] = text
                page.command("Input.dispatchKeyEvent", event)
    else:  # W3C WebDriver
        actions = ([{"type": "keyDown", "value": KEYS[k][0]} for k in keys] +
                   [{"type": "keyUp", "value": KEYS[k][0]} for k in reversed(keys)])
        page.call("POST", "actions", {"actions": [{"type": "key", "id": "keyboard",
                                                   "actions": actions}]})


def said_after(page, name, wanted, what=None):
    """The live region's new line once a key has made it say something: one
    of `wanted`. The line it held before is marked as heard."""
    page.evaluate("document.querySelector('#said p')?.setAttribute('data-heard', '')")
    press(page, name)
    what = what or f"the live region after {name}"
    text = page.wait_for("document.querySelector('#said p:not([data-heard])')?.innerText.trim()",
                         what, timeout=10)
    if text not in wanted:
        raise Failure(f"{what} says {text!r}, not one of {list(wanted)}")
    return text


def keyboard_turn(window, name):
    """A whole turn, About and Quit from the keyboard alone, from the page
    as it loaded; returns what the live region said, in order."""
    page = window.page
    said = [said_after(page, "Space", ["New letter shown."], what=f"{name}: the first Space")]
    window.picture()
    if not window.mask(window.layout.label1, dark):
        raise Failure(f"{name}: the first Space drew nothing in Label1")
    print(f"{name}: the first Space draws (\"{said[-1]}\"): the focus starts on the draw button")
    press(page, "Tab")
    said.append(said_after(page, "Space", ["a chosen."], what=f"{name}: Tab, Space"))
    window.picture()
    if not window.mask(window.layout.label2, blue_ink):
        raise Failure(f"{name}: Label2 shows no letter after Tab and Space")
    # On by the tab order, past the other letters, to Ask.
    for _ in range(ASK - A):
        press(page, "Tab")
    said.append(said_after(page, "Space", VERDICTS, what=f"{name}: Ask, by Tab and Space"))
    window.picture()
    if not window.mask(window.layout.label3, dark):
        raise Failure(f"{name}: the professor's verdict is not shown")
    print(f"{name}: Tab and Space choose A (\"{said[1]}\"); Tab {ASK - A} times more and Space "
          f"ask the professor (\"{said[2]}\")")

    # The menu by Alt+A, its item by Enter.
    before = page.evaluate(f"{WINDOWS}.length")
    press(page, "A", alt=True)
    page.wait_for(f"{WINDOWS}.length > {before}", f"{name}: the menu open after Alt+A", timeout=10)
    press(page, "Enter")
    page.wait_for(f"{WINDOWS}.some((w) => w.title === '{ABOUT_TITLE}')",
                  f"{name}: the box \"{ABOUT_TITLE}\" after Alt+A, Enter", timeout=10)
    window.picture()
    press(page, "Space")
    page.wait_for(f"!{WINDOWS}.some((w) => w.title === '{ABOUT_TITLE}')",
                  f"{name}: the box closed by Space on OK", timeout=10)
    print(f"{name}: Alt+A and Enter open About; Space on OK closes it")
    # The focus is back on Ask, whose verdict Space says again.
    said.append(said_after(page, "Space", [said[2]], what=f"{name}: Space after About"))
    press(page, "Tab")
    press(page, "Space")
    page.wait_for("!document.getElementById('ended').hidden", f"{name}: the page's line after "
                  "Tab and Space on Quit", timeout=10)
    expect(f"{name}: the window after Quit by the keyboard", windows(page), [])
    expect(f"{name}: the hint after Quit", page.evaluate(
        "document.getElementById('turn').hidden"), True)
    print(f"{name}: Tab and Space on Quit end it; the live region said {said}")
    return said
