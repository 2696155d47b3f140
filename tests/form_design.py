"""The window's design as the program is built from it: app/FormDesign.h,
written out as JSON by tests/form_design_json.cpp, built with the machine's
own compiler, so that the checks written in Python read the same figures as
the window, on any machine that builds Glyphwise.

    DESIGN["client"]: the client area, [width, height] in twips;
    twips("Command1"), twips("A"): a control's or a letter button's place and size.

Run alone, it prints the design's JSON, for a machine without a compiler."""

import json
import os
import subprocess
import tempfile
from pathlib import Path

SOURCE = Path(__file__).resolve().parent.parent


def _written():
    # A machine that only runs the program (an installed package's root) has no compiler: there
    # the file this script wrote on the building machine is named in GLYPHWISE_FORM_DESIGN.
    if os.environ.get("GLYPHWISE_FORM_DESIGN"):
        return json.loads(Path(os.environ["GLYPHWISE_FORM_DESIGN"]).read_text())
    with tempfile.TemporaryDirectory() as folder:
        tool = Path(folder) / "form_design_json"
        subprocess.run(["g++", "-std=c++20", "-Wall", "-Wextra", "-Wpedantic", "-Werror",
                        "-I", str(SOURCE / "app"), str(SOURCE / "tests/form_design_json.cpp"),
                        "-o", str(tool)], check=True)
        return json.loads(subprocess.run([str(tool)], check=True, capture_output=True,
                                         text=True).stdout)


DESIGN = _written()
CONTROLS = {c["name"]: c for c in DESIGN["controls"]}
LETTER_BUTTONS = {b["caption"]: b for b in DESIGN["letter_buttons"]}


def twips(name):
    """A control's place and size in twips: a control's name, or a letter button's caption."""
    return tuple((CONTROLS.get(name) or LETTER_BUTTONS[name])["twips"])


if __name__ == "__main__":
    print(json.dumps(DESIGN))
