"""Lists the third-party parts of the Qt libraries that glyphwise.exe links
(Qt Core, Qt Gui, Qt Widgets and the libraries Qt bundles), from the SPDX
description that Qt's build writes of itself: each one's name, version,
licence, copyright and what Qt uses it for. Prints, for NOTICE.txt, the
libraries Qt bundles and how many smaller parts there are besides.

    qt_third_party.py SPDX LIST.txt
"""

import re
import sys
from pathlib import Path

# The Test library's parts go into the test suites only.
LINKED = re.compile(r"^(?:(?:Core|Gui|Widgets)_Attribution_.+|Bundled[A-Za-z0-9]+(?:_Attribution_.+)?)$")


def packages(text):
    """Each package's fields; a <text> value may span lines."""
    for block in re.split(r"\n(?=PackageName: )", text)[1:]:
        fields = {}
        for match in re.finditer(r"^(\w+): (<text>.*?</text>|[^\n]*)$", block, re.M | re.S):
            fields.setdefault(match[1], match[2].removeprefix("<text>").removesuffix("</text>").strip())
        yield fields


def comment_field(package, key):
    match = re.search(rf"^\s*{key}: (.+)$", package.get("PackageComment", ""), re.M)
    return match[1].strip() if match else None


def main():
    spdx, listing = Path(sys.argv[1]), Path(sys.argv[2])
    parts = {}
    for package in packages(spdx.read_text(encoding="utf-8")):
        if not LINKED.match(package["PackageName"]):
            continue
        name = comment_field(package, "Name") or package["PackageName"].removeprefix("Bundled")
        parts.setdefault((name.lower(), package.get("PackageVersion", "")), (name, package))
    lines = [f"The third-party parts of Qt inside glyphwise.exe, as Qt's own SPDX",
             f"description of this build ({spdx.name}) names them.", ""]
    for _, (name, package) in sorted(parts.items()):
        version = package.get("PackageVersion", "unknown")
        named = name if version == "unknown" else f"{name}, version {version}"
        lines.append(f"{named}: {package.get('PackageLicenseConcluded', 'NOASSERTION')}")
        lines += ["    " + line.strip() for line in package.get("PackageCopyrightText", "").splitlines()]
        usage = comment_field(package, "Qt usage")
        if usage:
            lines.append(f"    Qt usage: {usage}")
        lines.append("")
    listing.write_bytes("\r\n".join(lines).encode("utf-8"))
    bundled = sorted(f"{name}, version {package['PackageVersion']}" for name, package in parts.values()
                     if "_Attribution_" not in package["PackageName"])
    print(f"{'; '.join(bundled)}; and {len(parts) - len(bundled)} smaller parts of Qt Core and Qt Gui")


if __name__ == "__main__":
    main()
