"""What the checks written in Python share: a failure that ends a check with
one line, a comparison that says what it found, and ink masks trimmed to
what they hold."""

import sys


class Failure(Exception):
    """Something the check requires does not hold."""


def expect(what, found, wanted):
    if found != wanted:
        raise Failure(f"{what} is {found!r}, not {wanted!r}")
    print(f"{what}: {found!r}")


def run_check(main):
    """Runs main; a Failure ends the check with its reason and status 1."""
    try:
        main()
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        sys.exit(1)


def trim(rows):
    """Rows of "#" (ink) and "." cut to the smallest rectangle that holds all
    the ink, so that two masks compare wherever they were taken."""
    rows = list(rows)
    while rows and "#" not in rows[0]:
        rows.pop(0)
    while rows and "#" not in rows[-1]:
        rows.pop()
    if not rows:
        return []
    left = min(r.index("#") for r in rows if "#" in r)
    right = max(r.rindex("#") for r in rows if "#" in r)
    return [r[left:right + 1] for r in rows]
