"""Compiles the program's Windows resource file with mingw-w64's windres and
reads the compiled .res back: the version record a Windows user sees in the
file's properties, and the icon group Explorer shows.

    check_windows_resource.py GLYPHWISE_RC

Exits non-zero with the reason at the first thing that is not as it should
be. Needs: binutils-mingw-w64-x86-64 (windres), mingw-w64-x86-64-dev (the
Windows headers) and cpp.
"""

import struct
import subprocess
import sys
import tempfile
from pathlib import Path

from checking import Failure, expect, run_check

RT_ICON = 3
RT_GROUP_ICON = 14
RT_VERSION = 16
VERSION = "1.00"
VERSION_NUMBERS = (1, 0, 0, 0)
STRING_TABLE = "040904B0"  # U.S. English, Unicode
TRANSLATION = (0x0409, 1200)
ICON_SIZES = {(16, 16), (32, 32)}


def compile_resources(rc, res):
    # The host's preprocessor stands in for a Windows compiler's, with the
    # macros the Windows headers look for.
    subprocess.run(
        ["x86_64-w64-mingw32-windres", "--preprocessor=cpp", "--preprocessor-arg=-DRC_INVOKED",
         "-D_WIN32", "-D_WIN64", "--include-dir=/usr/share/mingw-w64/include",
         "--input", str(rc), "--output-format=res", "--output", str(res)],
        check=True)


def align4(offset):
    return (offset + 3) & ~3


def read_id(data, at):
    """A resource type or name: an ordinal after 0xFFFF, or a UTF-16 string."""
    if struct.unpack_from("<H", data, at)[0] == 0xFFFF:
        return struct.unpack_from("<H", data, at + 2)[0], at + 4
    end = at
    while struct.unpack_from("<H", data, end)[0] != 0:
        end += 2
    return data[at:end].decode("utf-16-le"), end + 2


def read_resources(data):
    """The entries of a .res file as (type, name, language, data)."""
    entries = []
    at = 0
    while at < len(data):
        size, header_size = struct.unpack_from("<II", data, at)
        kind, after = read_id(data, at + 8)
        name, after = read_id(data, after)
        language = struct.unpack_from("<H", data, align4(after) + 6)[0]
        body = data[at + header_size:at + header_size + size]
        if not (kind == 0 and size == 0):  # the empty entry that marks a 32-bit .res
            entries.append((kind, name, language, body))
        at = align4(at + header_size + size)
    return entries


def read_block(data, at=0):
    """One block of a version record: (key, value bytes, text?, children)."""
    length, value_length, is_text = struct.unpack_from("<HHH", data, at)
    end = at + length
    key_end = at + 6
    while struct.unpack_from("<H", data, key_end)[0] != 0:
        key_end += 2
    key = data[at + 6:key_end].decode("utf-16-le")
    value_at = align4(key_end + 2)
    value_size = value_length * 2 if is_text else value_length
    value = data[value_at:value_at + value_size]
    children = []
    child_at = align4(value_at + value_size)
    while child_at < end:
        child, child_end = read_block(data, child_at)
        children.append(child)
        child_at = align4(child_end)
    return (key, value, bool(is_text), children), end


def text_of(value):
    return value.decode("utf-16-le").rstrip("\0")


def child(block, key):
    found = [c for c in block[3] if c[0] == key]
    if len(found) != 1:
        raise Failure(f'{len(found)} blocks "{key}" in "{block[0]}", not 1')
    return found[0]


def check_version_record(resources):
    records = [body for kind, _, _, body in resources if kind == RT_VERSION]
    expect("version records", len(records), 1)
    root, _ = read_block(records[0])
    expect("record", root[0], "VS_VERSION_INFO")
    fixed = struct.unpack_from("<13I", root[1])
    expect("fixed part's signature", hex(fixed[0]), hex(0xFEEF04BD))

    def numbers(most, least):
        return (most >> 16, most & 0xFFFF, least >> 16, least & 0xFFFF)

    expect("FILEVERSION", numbers(fixed[2], fixed[3]), VERSION_NUMBERS)
    expect("PRODUCTVERSION", numbers(fixed[4], fixed[5]), VERSION_NUMBERS)

    tables = child(root, "StringFileInfo")[3]
    expect("string blocks", [t[0] for t in tables], [STRING_TABLE])
    strings = {s[0]: text_of(s[1]) for s in tables[0][3]}
    expect("FileVersion", strings.get("FileVersion"), VERSION)
    expect("ProductVersion", strings.get("ProductVersion"), VERSION)

    translation = child(child(root, "VarFileInfo"), "Translation")[1]
    language, code_page = struct.unpack("<HH", translation)
    expect("Translation", (hex(language), code_page), (hex(TRANSLATION[0]), TRANSLATION[1]))


def image_size(icon):
    """Width and height of one icon image: a PNG, or a bitmap whose height
    counts its mask too."""
    if icon.startswith(b"\x89PNG\r\n\x1a\n"):
        return struct.unpack_from(">II", icon, 16)
    width, height = struct.unpack_from("<ii", icon, 4)
    return width, height // 2


def check_icon_group(resources):
    groups = [body for kind, _, _, body in resources if kind == RT_GROUP_ICON]
    expect("icon groups", len(groups), 1)
    icons = {name: body for kind, name, _, body in resources if kind == RT_ICON}
    _, kind, count = struct.unpack_from("<HHH", groups[0])
    expect("icon group type", kind, 1)
    sizes = set()
    for index in range(count):
        width, height, _, _, _, _, _, icon_id = struct.unpack_from("<BBBBHHIH", groups[0],
                                                                    6 + 14 * index)
        listed = (width or 256, height or 256)
        if icon_id not in icons:
            raise Failure(f"the icon group lists icon {icon_id}, which is not there")
        expect(f"icon {icon_id} listed {listed[0]}x{listed[1]}, its image",
               image_size(icons[icon_id]), listed)
        sizes.add(listed)
    expect("icon sizes", sorted(sizes), sorted(ICON_SIZES))


def main():
    rc = Path(sys.argv[1])
    with tempfile.TemporaryDirectory() as work:
        res = Path(work) / "glyphwise.res"
        compile_resources(rc, res)
        resources = read_resources(res.read_bytes())
    check_version_record(resources)
    check_icon_group(resources)


if __name__ == "__main__":
    run_check(main)
