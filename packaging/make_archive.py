"""Makes a zip or a tar whose bytes depend only on the files in it: members
in name order, each with the same time, owner root and a mode of 644 (755
for programs and folders), with no extra fields. The zip is compressed at
one level; the tar, mostly of compressed archives already, is not.

    make_archive.py ARCHIVE.zip|ARCHIVE.tar FOLDER SOURCE_DATE_EPOCH

A zip's programs are its .exe files; a tar keeps a file's own executable bit
(the scripts in a source tree) and holds the folders too, with FOLDER's name
as the top one.
"""

import os
import sys
import tarfile
import time
import zipfile
from pathlib import Path


def make_zip(temporary, folder, epoch):
    # A zip keeps times only from 1980 on, to two seconds, with no zone.
    stamp = time.gmtime(max(epoch, 315532800))[:6]
    files = sorted(p for p in folder.rglob("*") if p.is_file())
    with zipfile.ZipFile(temporary, "w") as archive:
        for path in files:
            member = zipfile.ZipInfo(path.relative_to(folder).as_posix(), stamp)
            member.create_system = 3  # Unix, so the modes below are read
            mode = 0o755 if path.suffix == ".exe" else 0o644
            member.external_attr = (0o100000 | mode) << 16
            member.compress_type = zipfile.ZIP_DEFLATED
            archive.writestr(member, path.read_bytes(), compresslevel=9)


def make_tar(temporary, folder, epoch):
    paths = [folder] + sorted(folder.rglob("*"), key=lambda p: p.relative_to(folder).as_posix())
    with tarfile.open(temporary, "w", format=tarfile.GNU_FORMAT) as archive:
        for path in paths:
            if path.is_symlink() or not (path.is_dir() or path.is_file()):
                sys.exit(f"{path}: only plain files and folders go into the tar")
            member = tarfile.TarInfo((Path(folder.name) / path.relative_to(folder)).as_posix())
            member.mtime = epoch
            member.uid = member.gid = 0
            member.uname = member.gname = "root"
            if path.is_dir():
                member.type = tarfile.DIRTYPE
                member.mode = 0o755
                archive.addfile(member)
                continue
            member.mode = 0o755 if os.access(path, os.X_OK) else 0o644
            member.size = path.stat().st_size
            with path.open("rb") as data:
                archive.addfile(member, data)


def main():
    archive, folder, epoch = Path(sys.argv[1]), Path(sys.argv[2]), int(sys.argv[3])
    temporary = archive.with_name(archive.name + ".tmp")
    if archive.suffix == ".zip":
        make_zip(temporary, folder, epoch)
    elif archive.suffix == ".tar":
        make_tar(temporary, folder, epoch)
    else:
        sys.exit(f"{archive}: a .zip or a .tar")
    temporary.replace(archive)


if __name__ == "__main__":
    main()
