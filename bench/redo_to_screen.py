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
import fcntl
import os
import random
import select
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import threading
import time

QUIET = 0.25  # seconds without output that end a screen update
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


class Session:
    """The program on a pseudo-terminal of 80x25, started without Python in the child."""

    def __init__(self, argv, cwd, term):
        self.fd, terminal = os.openpty()
        fcntl.ioctl(terminal, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        name = os.ttyname(terminal)
        here = os.getcwd()
        os.chdir(cwd)
        try:
            self.pid = os.posix_spawnp(argv[0], argv, dict(os.environ, TERM=term), setsid=True,
                                       file_actions=[(os.POSIX_SPAWN_OPEN, 0, name, os.O_RDWR, 0),
                                                     (os.POSIX_SPAWN_DUP2, 0, 1),
                                                     (os.POSIX_SPAWN_DUP2, 0, 2)])
        finally:
            os.chdir(here)
            os.close(terminal)

    def update(self, timeout=60.0):
        """Bytes until the output has been quiet a while, and the time of the last byte."""
        got, last, deadline = b"", time.monotonic(), time.monotonic() + timeout
        while time.monotonic() < deadline:
            ready, _, _ = select.select([self.fd], [], [], QUIET)
            if not ready:
                break
            try:
                chunk = os.read(self.fd, 65536)
            except OSError:
                break
            if not chunk:
                break
            got += chunk
            last = time.monotonic()
        return got, last

    def type_ahead(self, keys):
        """Writes the keys while the screens they bring are read, so that neither side blocks."""
        writer = threading.Thread(target=os.write, args=(self.fd, keys))
        writer.start()
        got = b""
        while writer.is_alive():
            got += self.update(timeout=0.5)[0]
        writer.join()
        return got + self.update()[0]

    def end(self):
        os.kill(self.pid, 15)
        os.waitpid(self.pid, 0)
        os.close(self.fd)


def key(term, name):
    return subprocess.run(["tput", "-T", term, name], capture_output=True, check=True).stdout


def one_run(args, program, work, order):
    dir = tempfile.mkdtemp(dir=work)
    make_book(dir, order)
    s = Session([os.path.abspath(program)], dir, args.term)
    s.update()
    # The cover, the book at A, the add flow; every form completed with Enter on each field.
    s.type_ahead(b"a")
    screen = s.type_ahead(key(args.term, "kf4") + b"\r" * (FIELDS * NAMES))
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
