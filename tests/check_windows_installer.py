"""Installs the Windows Installer package under Wine as a Windows user
would, and removes it again:

- `msiexec /i PACKAGE /qn` puts the very program of the zip under Program
  Files, a Start menu shortcut "Glyphwise" to it with its icon, and an
  entry in the list of installed programs: "Glyphwise", version 1.00, its
  publisher and its icon;
- the program started from the shortcut plays a turn and ends by Quit;
- `msiexec /x PACKAGE /qn` leaves no file, shortcut or registry value of it.

    check_windows_installer.py PACKAGE GLYPHWISE_EXE WINE_PROBE_EXE PICTURES_DIR

Run inside tests/wine_session.sh. Needs: wine, msitools, xdotool, ImageMagick.
"""

import filecmp
import os
import subprocess
import sys
import time
from pathlib import Path

import check_windows_program as program
from checking import Failure, expect, run_check

ICON = Path(__file__).resolve().parent.parent / "assets" / "glyphwise.ico"
PUBLISHER = "The Glyphwise developers"
UNINSTALL = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall"


def drive_c():
    return Path(os.environ["WINEPREFIX"]) / "drive_c"


def files():
    return {str(p.relative_to(drive_c())) for p in drive_c().rglob("*")}


def registry():
    """The whole registry as Windows exports it: {key: [value lines]}."""
    export = Path(os.environ["WINEPREFIX"]) / "export.reg"
    program.run("wine", "regedit", "/E", str(export))
    keys, key = {}, None
    for line in export.read_text(encoding="utf-16").splitlines():
        if line.startswith("[") and line.endswith("]"):
            key = line[1:-1]
            keys[key] = []
        elif key is not None and line.strip():
            keys[key].append(line)
    export.unlink()
    return keys


def values(key):
    """The values of a key, as `reg query` gives them."""
    out = subprocess.run(["wine", "reg", "query", key], capture_output=True, text=True).stdout
    found = {}
    for line in out.replace("\r", "").splitlines():
        parts = line.strip().split(None, 2)
        if len(parts) >= 2 and parts[1].startswith("REG_"):
            found[parts[0]] = parts[2] if len(parts) == 3 else ""
    return found


def packed(code):
    """A code as Windows Installer writes it in its own keys."""
    hex_digits = code.strip("{}").replace("-", "")
    parts = [hex_digits[0:8], hex_digits[8:12], hex_digits[12:16]]
    tail = hex_digits[16:]
    swapped = [p[::-1] for p in parts] + [tail[i:i + 2][::-1] for i in range(0, len(tail), 2)]
    return "".join(swapped).upper()


def package_property(package, name):
    table = program.run("msiinfo", "export", str(package), "Property")
    for line in table.splitlines():
        key, _, value = line.partition("\t")
        if key == name:
            return value.strip()
    raise Failure(f"the package has no property {name}")


def windows_path(path):
    return "C:\\" + str(path.relative_to(drive_c())).replace("/", "\\")


def find_shortcut():
    """The shortcut in the Start menu of all users, or where Wine puts it:
    Wine's Windows Installer takes the Start menu folder of the user even
    for a package installed per machine."""
    places = [drive_c() / "ProgramData/Microsoft/Windows/Start Menu/Programs"]
    places += sorted(drive_c().glob("users/*/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"))
    for place in places:
        if (place / "Glyphwise.lnk").is_file():
            return place / "Glyphwise.lnk"
    raise Failure("no shortcut Glyphwise.lnk in the Start menu")


def check_installed(package, exe):
    installed = drive_c() / "Program Files" / "Glyphwise" / "glyphwise.exe"
    if not installed.is_file() or not filecmp.cmp(installed, exe, shallow=False):
        raise Failure(f"{installed} is not the program of the zip")
    print("the program of the zip in C:\\Program Files\\Glyphwise\\glyphwise.exe")

    shortcut = find_shortcut()
    link = dict(line.split(": ", 1) for line in
                program.run("wine", program.PROBE, "shortcut", windows_path(shortcut)).splitlines()
                if ": " in line)
    expect("the shortcut's target", link["target"].lower(),
           r"c:\program files\glyphwise\glyphwise.exe")
    icon_file, _, index = link["icon"].rpartition(",")
    icon = drive_c() / icon_file[3:].replace("\\", "/")
    if index != "0" or not icon.is_file() or not filecmp.cmp(icon, ICON, shallow=False):
        raise Failure(f"the shortcut's icon {link['icon']} is not the program's icon")
    print(f"the shortcut {windows_path(shortcut)} with the program's icon")

    product = package_property(package, "ProductCode")
    entry = values(f"{UNINSTALL}\\{product}")
    for name, wanted in (("DisplayName", "Glyphwise"), ("DisplayVersion", "1.00"),
                         ("Publisher", PUBLISHER)):
        expect(f"installed programs' {name}", entry.get(name), wanted)
    product_icon = values(f"HKLM\\Software\\Classes\\Installer\\Products\\{packed(product)}")
    icon = drive_c() / product_icon.get("ProductIcon", "C:\\")[3:].replace("\\", "/")
    if not icon.is_file() or not filecmp.cmp(icon, ICON, shallow=False):
        raise Failure(f"the installed program's icon is {product_icon.get('ProductIcon')!r}")
    print(f"installed programs' icon: {product_icon['ProductIcon']}")
    return shortcut


def play_from(shortcut, pictures):
    # Started as the Start menu starts it: Windows opens the shortcut.
    subprocess.Popen(["wine", "start", windows_path(shortcut)], stdout=subprocess.DEVNULL,
                     stderr=subprocess.DEVNULL)
    found = program.probe("window", program.TITLE)
    width, height = map(int, found["client_size"].split())
    origin_x, origin_y = map(int, found["client_origin"].split())
    window = program.Window((origin_x, origin_y + height - program.CLIENT[1]))
    program.wait_for_first_frame(window)
    program.check_turn(window, pictures)
    window.click_control(program.BUTTONS["Command29"])
    program.probe("gone", program.TITLE)
    print("started from the shortcut, it plays a turn and ends by Quit")


def check_removed(package, files_before, keys_before):
    product = package_property(package, "ProductCode")
    upgrade = package_property(package, "UpgradeCode")
    marks = [m.lower() for m in ("glyphwise", product.strip("{}"), packed(product), packed(upgrade))]
    left = sorted(files() - files_before)
    # Windows Installer's own folder for the packages it keeps, empty again.
    if left != ["windows/Installer"] or any((drive_c() / left[0]).iterdir()):
        raise Failure(f"files left after removal: {left}")
    keys = registry()
    named = [f"[{k}] {v}" for k, lines in keys.items() for v in [k] + lines
             if any(m in v.lower() for m in marks)]
    if named:
        raise Failure(f"the registry still names Glyphwise: {named[:5]}")
    # Windows Installer keeps its own keys, emptied; Wine meanwhile notes
    # things of its own elsewhere (its network cards), which name nothing
    # of Glyphwise.
    added = sorted(set(keys) - set(keys_before))
    installer = [k for k in added if "\\installer" in k.lower()]
    full = [k for k in installer if keys[k]]
    if full:
        raise Failure(f"Windows Installer's keys left with values after removal: {full}")
    print(f"removed: no file, shortcut or registry value of it left (only Windows Installer's "
          f"own empty folder and {len(installer)} empty keys of its own)")


def main():
    package, exe = Path(sys.argv[1]).resolve(), Path(sys.argv[2]).resolve()
    program.PROBE, pictures = sys.argv[3], Path(sys.argv[4])
    pictures.mkdir(parents=True, exist_ok=True)
    files_before, keys_before = files(), registry()

    started = time.monotonic()
    program.run("wine", "msiexec", "/i", str(package), "/qn")
    print(f"msiexec /i {package.name} /qn: installed in {time.monotonic() - started:.1f} s")
    shortcut = check_installed(package, exe)
    play_from(shortcut, pictures)

    program.run("wine", "msiexec", "/x", str(package), "/qn")
    if shortcut.exists():
        raise Failure(f"the shortcut {shortcut} is still there")
    check_removed(package, files_before, keys_before)


if __name__ == "__main__":
    run_check(main)
