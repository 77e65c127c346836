#!/usr/bin/env python3
"""How long the add-names flow's filing takes, from the key that ends the flow to the last byte of
the book shown after it, with the real program on a pseudo-terminal of 80x25.

The book has the two reserved records and 498 names that an add that never ended left in the
record file, uncounted: the flow shows them one form after another, Enter completes each, and
after the 498th the full-book message waits for a key. That key is timed: all 498 names are filed
in one pass, the progress screen is shown, and the book opens at A. The time is that of the last
byte before the output stays quiet; each figure is the median of --runs runs.

    bench/redo_to_screen.py [--kardello build/kardello [OTHER_BUILD/kardello ...]] [--runs 21]
                            [--term tmux-256color] [--order ascending descending shuffled]

Several programs (say, a build before a change and one after) run interleaved, order by order,
and each must write the same Order.kdl of the same book.

Orders (of the record numbers, as the names were typed): ascending names of one initial, each
filed after all names before it, so that every scan runs to the end; descending, where every scan
stops at its first name; shuffled, random names of every initial.
"""
import argparse
import os
import random
import statistics
import sys
import tempfile
import time

# The pseudo-terminal session and the keys of the terminal's description, as the comparison with
# abook runs them.
from compare_abook import Session, terminal_key

FIELDS = 18
RECORD = 243
NAMES = 498


def family_names(order):
    rng = random.Random(42)
    names = set()
    while len(names) < NAMES:
        initial = "M" if order != "shuffled" else rng.choice("ABCDEFGHIJKLMNOPQRSTUVWXYZ")
        names.add(initial + "".join(rng.choice("abcdefghijklmnopqrstuvwxyz")
                                    for _ in range(rng.randint(4, 11))))
    names = sorted(names)
    if order == "descending":
        names.reverse()
    elif order == "shuffled":
        rng.shuffle(names)
    return names


def record(first, family, note=""):
    # title 12, first name 15, family name 20, then the other fields blank up to the note of 46
    text = "".ljust(12) + first.ljust(15) + family.ljust(20)
    return (text.ljust(RECORD - 46) + note.ljust(46)).encode()


def make_book(dir, order):
    """Records 1 and 2 filed and counted; records 3 to 500 written but neither counted nor filed."""
    records = [record("ADDRESSES", "* KARDELLO *", "This entry heads the book."),
               record("use F2", "MY OWN ENTRY")]
    records += [record("Pat", family) for family in family_names(order)]
    with open(os.path.join(dir, "kdl.kdl"), "wb") as f:
        f.write(b"".join(records))
    with open(os.path.join(dir, "Order.kdl"), "wb") as f:
        f.write(b"".join(b" %d \r\n" % n for n in [0] * 27 + [1, 2]))
    with open(os.path.join(dir, "Udat.kdl"), "wb") as f:
        f.write(b'"12-22-2026",2,2,"",5,0,0,7,7,1,15,0,5\r\n')


def one_run(args, program, work, order):
    dir = tempfile.mkdtemp(dir=work)
    make_book(dir, order)
    s = Session([os.path.abspath(program)], dir, args.term)
    s.update()
    # The cover, the book at A, the add flow; every form completed with Enter on each field.
    s.type_ahead(b"a")
    screen = s.type_ahead(terminal_key(args.term, "kf4") + b"\r" * (FIELDS * NAMES))
    if b"ADDRESS BOOK IS FULL" not in screen:
        sys.exit("the full-book message was not shown")
    t0 = time.monotonic()
    os.write(s.fd, b" ")
    got, last = s.update()
    if b"alphabetized" not in got:
        sys.exit("the progress screen was not shown")
    s.end()
    with open(os.path.join(dir, "Udat.kdl"), "rb") as f:
        if b",500,500," not in f.read():
            sys.exit("the names were not all counted and filed")
    with open(os.path.join(dir, "Order.kdl"), "rb") as f:
        return (last - t0) * 1000, len(got), f.read()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--kardello", nargs="+", default=["build/kardello"])
    parser.add_argument("--runs", type=int, default=21)
    parser.add_argument("--term", default="tmux-256color")
    parser.add_argument("--order", nargs="+", default=["ascending", "descending", "shuffled"],
                        choices=["ascending", "descending", "shuffled"])
    args = parser.parse_args()
    runs = [(program, order) for order in args.order for program in args.kardello]
    times = {run: [] for run in runs}
    sizes = {run: [] for run in runs}
    orders = {}
    with tempfile.TemporaryDirectory() as work:
        for _ in range(args.runs):
            for run in runs:
                ms, size, written = one_run(args, run[0], work, run[1])
                times[run].append(ms)
                sizes[run].append(size)
                # Every program files the same book into the same order.
                if orders.setdefault(run[1], written) != written:
                    sys.exit("%s wrote another order of the %s names" % run)
    print("498 names filed, key to the last byte of the book (%s, %d runs)" % (args.term, args.runs))
    for program, order in runs:
        t = sorted(times[(program, order)])
        print("  %-10s median %5.2f ms  (min %5.2f, max %5.2f)  %6d B  %s" %
              (order, statistics.median(t), t[0], t[-1],
               statistics.median(sizes[(program, order)]), program))


if __name__ == "__main__":
    main()
