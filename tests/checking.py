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
    """Rows of marks of ink ("#", or a digit for how much) and "." (none)
    cut to the smallest rectangle that holds all the ink, so that two masks
    compare wherever they were taken."""
    rows = [r for r in rows]
    inked = [i for i, r in enumerate(rows) if r.strip(".")]
    if not inked:
        return []
    rows = rows[inked[0]:inked[-1] + 1]
    left = min(len(r) - len(r.lstrip(".")) for r in rows if r.strip("."))
    right = max(len(r.rstrip(".")) for r in rows if r.strip("."))
    return [r[left:right] for r in rows]
