#!/usr/bin/env python3
"""Kardello side by side with abook, the lightest terminal address book a user would pick instead.

Both run on a pseudo-terminal of 80x25 (TERM=xterm-256color, or --term) with the same 60 and 500 invented
names, in interleaved runs; the script prints each figure's median for both and the ratio.
Run by hand, not in CI (it needs abook: apt-get install abook):

    bench/compare_abook.py [--kardello build/kardello] [--bench build/bench/kardello_bench]
                           [--runs 5] [--idle 20] [--term xterm-256color]
"""
import argparse
import fcntl
import os
import pty
import select
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time

QUIET = 0.25  # seconds without output that end a screen update
TERM = "xterm-256color"
XTERM_F10 = b"\x1b[21~"
# Keypad mode (both programs turn it on): cursor keys as SS3 sequences.
DOWN, PGDN = b"\x1bOB", b"\x1b[6~"

FAMILIES = ["Abbott", "Baker", "Carter", "Dunn", "Ellis", "Fraser", "Grant", "Hughes", "Irwin",
            "Jones", "Keller", "Lambert", "Moore", "Nash", "Owens", "Price", "Quinn", "Reid",
            "Stone", "Turner", "Upton", "Vance", "Walsh", "Young", "Zamora"]
FIRSTS = ["Ann", "Bob", "Cleo", "Dev", "Eva", "Finn", "Gia", "Hal", "Ida", "Jon"]
WIDTHS = [12, 15, 20, 15, 6, 8, 20, 20, 6, 20, 11, 3, 8, 3, 8, 11, 11, 46]


def people(count):
    for i in range(count):
        family = FAMILIES[i % len(FAMILIES)] + ("" if i < len(FAMILIES) else str(i // len(FAMILIES)))
        yield (FIRSTS[i % len(FIRSTS)], family, "%03d Main Street" % i, "Perth",
               "555-%04d" % i)


def kardello_book(dir, count):
    """A book of `count` names after the two reserved records, its order sorted as the program does."""
    def record(fields):
        return b"".join(f.encode().ljust(w)[:w] for f, w in zip(fields, WIDTHS))
    names = list(people(count))
    rec = [record(["", "ADDRESSES", "* KARDELLO *"] + [""] * 14 + ["This entry heads the book."]),
           record(["", "use F2", "MY OWN ENTRY"] + [""] * 15)]
    for first, family, street, town, phone in names:
        rec.append(record(["", first, family, "", "", "", street, town, "ON", "", "", "613", phone]))
    with open(os.path.join(dir, "kdl.kdl"), "wb") as f:
        f.write(b"".join(rec))
    key = lambda r: (rec[r - 1][27:47] + rec[r - 1][12:27]).upper()
    order = sorted(range(3, count + 3), key=key)
    starts = [0] * 27
    for position, r in enumerate(order, start=3):
        c = rec[r - 1][27:28].upper()
        b = c[0] - ord("A") if b"A" <= c <= b"Z" else 26
        starts[b] = starts[b] or position
    total = count + 2
    with open(os.path.join(dir, "Order.kdl"), "wb") as f:
        f.write(b"".join(b" %d \r\n" % n for n in starts + [1, 2] + order))
    with open(os.path.join(dir, "Udat.kdl"), "wb") as f:
        f.write(b'"12-22-2026",%d,%d,"",5,0,0,7,7,1,15,0,5\r\n' % (total, total))


def abook_book(path, count):
    with open(path, "w") as f:
        f.write("[format]\nprogram=abook\nversion=0.6.1\n\n")
        for i, (first, family, street, town, phone) in enumerate(people(count)):
            f.write("[%d]\nname=%s %s\naddress=%s\ncity=%s\nphone=%s\n\n" %
                    (i, first, family, street, town, phone))


class Session:
    """One program on a pseudo-terminal of 80x25."""

    def __init__(self, argv, cwd):
        self.start = time.monotonic()
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            # The size is set before the program starts, so that it never sees a window of 0x0.
            fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
            os.chdir(cwd)
            os.environ["TERM"] = TERM
            os.execvp(argv[0], argv)

    def resize(self, rows):
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, 80, 0, 0))

    def update(self, timeout=5.0):
        """Bytes until the output has been quiet a while, and the time of the last byte."""
        got, last, deadline = 0, time.monotonic(), time.monotonic() + timeout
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
            got += len(chunk)
            last = time.monotonic()
        return got, last

    def send(self, keys):
        os.write(self.fd, keys)
        return self.update()[0]

    def status(self, field):
        with open("/proc/%d/status" % self.pid) as f:
            for line in f:
                if line.startswith(field + ":"):
                    return int(line.split()[1])

    def cpu_ticks(self):
        with open("/proc/%d/stat" % self.pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return int(fields[11]) + int(fields[12])

    def private_kb(self):
        with open("/proc/%d/smaps_rollup" % self.pid) as f:
            return sum(int(l.split()[1]) for l in f if l.startswith(("Private_Clean", "Private_Dirty")))

    def wait(self):
        os.waitpid(self.pid, 0)
        os.close(self.fd)
        return time.monotonic() - self.start


class Program:
    def __init__(self, name, argv, open_keys, quit_keys):
        self.name, self.argv, self.open_keys, self.quit_keys = name, argv, open_keys, quit_keys


def measure(program, cwd, idle, figures):
    add = lambda key, value: figures.setdefault((program.name, key), []).append(value)
    s = Session(program.argv, cwd)
    _, last = s.update()
    add("exec to the first full screen (ms)", (last - s.start) * 1000)
    if program.open_keys:
        s.send(program.open_keys)
    add("bytes per pointer move", s.send(DOWN))
    add("bytes per page turn", s.send(PGDN))
    # A larger window makes both draw everything again (setting the size signals SIGWINCH).
    # Back to 25 rows abook no longer takes its quit key, so the window stays at 26.
    s.resize(26)
    add("bytes per full redraw (resize)", s.update()[0])
    if idle:
        switches = lambda: s.status("voluntary_ctxt_switches") + s.status("nonvoluntary_ctxt_switches")
        before, ticks, t0 = switches(), s.cpu_ticks(), time.monotonic()
        time.sleep(idle)
        seconds = time.monotonic() - t0
        add("idle wake-ups a minute", (switches() - before) * 60 / seconds)
        add("idle CPU (%)", (s.cpu_ticks() - ticks) / os.sysconf("SC_CLK_TCK") / seconds * 100)
    add("peak resident memory (MB)", s.status("VmHWM") / 1024)
    add("private memory (MB)", s.private_kb() / 1024)
    if program.open_keys:  # back to the cover
        s.send(XTERM_F10)
    for key in program.quit_keys:
        s.send(key)
    s.wait()


def start_and_quit(program, cwd, figures):
    """From exec until the program has ended, its quit keys typed ahead."""
    s = Session(program.argv, cwd)
    os.write(s.fd, b"".join(program.quit_keys))
    while s.update(timeout=10)[0]:
        pass
    figures.setdefault((program.name, "start and quit (ms)"), []).append(s.wait() * 1000)


def main():
    top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--kardello", default=os.path.join(top, "build", "kardello"))
    parser.add_argument("--bench", default=os.path.join(top, "build", "bench", "kardello_bench"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--idle", type=float, default=20, help="seconds of idle measured per run")
    parser.add_argument("--term", default=TERM, help="the terminal type both programs are given")
    args = parser.parse_args()
    globals()["TERM"] = args.term
    if not shutil.which("abook"):
        sys.exit("abook is not installed: apt-get install abook")
    figures = {}
    with tempfile.TemporaryDirectory() as work:
        # 498 names and the two entries at the front fill a book of 500.
        for count in (60, 498):
            kdir = os.path.join(work, "k%d" % count)
            os.mkdir(kdir)
            kardello_book(kdir, count)
            abook_file = os.path.join(work, "a%d" % count)
            abook_book(abook_file, count)
            programs = [
                Program("Kardello", [os.path.abspath(args.kardello)], b"a", [XTERM_F10, b"\r"]),
                Program("abook", ["abook", "-C", "/dev/null", "-f", abook_file], b"", [b"q"]),
            ]
            for run in range(args.runs):
                for p in programs:
                    sub = {}
                    measure(p, kdir, args.idle if count == 60 else 0, sub)
                    start_and_quit(p, kdir, sub)
                    for (name, key), values in sub.items():
                        figures.setdefault((name, "%s, %d names" % (key, count)), []).extend(values)
                    kardello_book(kdir, count)  # as it was: the goodbye saved a new date
    keys = sorted({k for _, k in figures}, key=lambda k: (k.split(",")[0], k))
    print("%-52s %10s %10s %7s" % ("figure (median of %d runs)" % args.runs, "Kardello", "abook", "ratio"))
    for key in keys:
        k = statistics.median(figures.get(("Kardello", key), [float("nan")]))
        a = statistics.median(figures.get(("abook", key), [float("nan")]))
        ratio = "%.2f" % (k / a) if a else "-"
        print("%-52s %10.3f %10.3f %7s" % (key, k, a, ratio))
    if os.path.exists(args.bench):
        out = subprocess.run([args.bench, "--benchmark_filter=RedoInMemory"], capture_output=True,
                             text=True).stdout
        print("\nKardello's redo of 500 names in memory (Google Benchmark):")
        print("\n".join(l for l in out.splitlines() if l.startswith("BM_")))


if __name__ == "__main__":
    main()
