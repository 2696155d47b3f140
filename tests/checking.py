"""What the checks written in Python share: a failure that ends a check with
one line, and a comparison that says what it found."""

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
