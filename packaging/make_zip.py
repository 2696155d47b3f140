"""Makes a zip whose bytes depend only on the files in it: members in name
order, each with the same time and a mode of 644 (755 for programs and
folders), compressed at one level, with no extra fields.

    make_zip.py ZIP FOLDER SOURCE_DATE_EPOCH
"""

import sys
import time
import zipfile
from pathlib import Path


def main():
    zip_path, folder, epoch = Path(sys.argv[1]), Path(sys.argv[2]), int(sys.argv[3])
    # A zip keeps times only from 1980 on, to two seconds, with no zone.
    stamp = time.gmtime(max(epoch, 315532800))[:6]
    files = sorted(p for p in folder.rglob("*") if p.is_file())
    with zipfile.ZipFile(zip_path.with_suffix(".tmp"), "w") as archive:
        for path in files:
            member = zipfile.ZipInfo(path.relative_to(folder).as_posix(), stamp)
            member.create_system = 3  # Unix, so the modes below are read
            mode = 0o755 if path.suffix == ".exe" else 0o644
            member.external_attr = (0o100000 | mode) << 16
            member.compress_type = zipfile.ZIP_DEFLATED
            archive.writestr(member, path.read_bytes(), compresslevel=9)
    zip_path.with_suffix(".tmp").replace(zip_path)


if __name__ == "__main__":
    main()
