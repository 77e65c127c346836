#!/usr/bin/env python3
"""Kardello side by side with abook, the lightest terminal address book a user would pick instead.

Both run on a pseudo-terminal of 80x25 with the same 60, 250 and 498 random names, every field
Kardello has filled and nothing else (abook's e-mail column stays empty, as Kardello has none), in
interleaved runs, under each terminal type of --term; the script prints each figure's median for
both and the ratio, and for the bytes of Kardello's screens their floor (bench/screen_floor.py,
from the same screens shown in tmux) and the ratio to it. Run by hand, not in CI (it needs abook: apt-get install abook):

    bench/compare_abook.py [--kardello build/kardello] [--bench build/bench/kardello_bench]
                           [--runs 5] [--idle 1] [--term tmux-256color xterm-256color screen]
                           [--sizes 60 250 498] [--convert-runs 21] [--no-screens]

The import and export run the commands beside --kardello (kardello-import, kardello-export).
"""
import argparse
import fcntl
import os
import random
import select
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import threading
import time

import screen_floor

QUIET = 0.25  # seconds without output that end a screen update
WIDTHS = [12, 15, 20, 15, 6, 8, 20, 20, 6, 20, 11, 3, 8, 3, 8, 11, 11, 46]
MONTHS = ["January", "February", "March", "April", "May", "June", "July", "August",
          "September", "October", "November", "December"]


def word(rng, low, high):
    """An invented word that could be a name: syllables of a consonant and a vowel or two."""
    text = ""
    while len(text) < rng.randint(low, high):
        text += rng.choice("bcdfghjklmnprstvwz") + rng.choice(["a", "e", "i", "o", "u", "ai", "ea", "ou"])
    return text[:high].capitalize()


def people(count):
    """`count` people with distinct names and every field filled, the same on every call."""
    rng = random.Random(count)
    seen = set()
    while len(seen) < count:
        first, family = word(rng, 3, 10), word(rng, 4, 14)
        if (first, family) in seen:
            continue
        seen.add((first, family))
        town = word(rng, 4, 12)
        yield {
            "title": rng.choice(["Mr.", "Ms.", "Mrs.", "Dr."]),
            "first": first, "family": family, "spouse": word(rng, 3, 10),
            "box": str(rng.randint(10, 9999)), "number": str(rng.randint(1, 99999)),
            "street": "%s %s" % (word(rng, 4, 9), rng.choice(["Street", "Road", "Lane"])),
            "town": town, "province": rng.choice(["ON", "QC", "BC", "NS", "MB"]),
            "country": "Canada",
            "postal": "K%d%s %d%s%d" % (rng.randint(0, 9), rng.choice("ABCEGHJ"), rng.randint(0, 9),
                                        rng.choice("KLMNPR"), rng.randint(0, 9)),
            "home_area": str(rng.randint(200, 999)), "home": "%03d-%04d" % (rng.randint(200, 999), rng.randint(0, 9999)),
            "work_area": str(rng.randint(200, 999)), "work": "%03d-%04d" % (rng.randint(200, 999), rng.randint(0, 9999)),
            "birthday": "%s %d" % (rng.choice(MONTHS), rng.randint(1, 28)),
            "anniversary": "%s %d" % (rng.choice(MONTHS), rng.randint(1, 28)),
            "note": " ".join(word(rng, 3, 8).lower() for _ in range(6))[:46],
        }


def kardello_book(dir, count):
    """A book of `count` names after the two reserved records, its order sorted as the program does."""
    def record(fields):
        assert len(fields) == len(WIDTHS)
        return b"".join(f.encode().ljust(w)[:w] for f, w in zip(fields, WIDTHS))
    rec = [record(["", "ADDRESSES", "* KARDELLO *"] + [""] * 14 + ["This entry heads the book."]),
           record(["", "use F2", "MY OWN ENTRY"] + [""] * 15)]
    for p in people(count):
        rec.append(record([p["title"], p["first"], p["family"], p["spouse"], p["box"], p["number"],
                           p["street"], p["town"], p["province"], p["country"], p["postal"],
                           p["home_area"], p["home"], p["work_area"], p["work"], p["birthday"],
                           p["anniversary"], p["note"]]))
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
    """The same people in abook's own format, with only the fields Kardello has."""
    with open(path, "w") as f:
        f.write("[format]\nprogram=abook\nversion=0.6.1\n\n")
        for i, p in enumerate(people(count)):
            f.write("[%d]\nname=%s %s %s\naddress=%s %s\naddress2=PO Box %s\ncity=%s\n"
                    "state=%s\nzip=%s\ncountry=%s\nphone=(%s) %s\nworkphone=(%s) %s\nnick=%s\n"
                    "notes=%s\nanniversary=%s\n\n" %
                    (i, p["title"], p["first"], p["family"], p["number"], p["street"],
                     p["box"], p["town"], p["province"], p["postal"], p["country"], p["home_area"],
                     p["home"], p["work_area"], p["work"], p["spouse"], p["note"], p["anniversary"]))


def terminal_key(term, name):
    """What the terminal sends for a key, from its terminfo entry (both programs turn keypad mode on)."""
    return subprocess.run(["tput", "-T", term, name], capture_output=True, check=True).stdout


class Session:
    """One program on a pseudo-terminal of 80x25."""

    def __init__(self, argv, cwd, term):
        self.fd, terminal = os.openpty()
        # The size is set before the program starts, so that it never sees a window of 0x0.
        fcntl.ioctl(terminal, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        name = os.ttyname(terminal)
        here = os.getcwd()
        os.chdir(cwd)
        try:
            self.start = time.monotonic()
            # posix_spawn runs no Python in the child (pty.fork does, for milliseconds that
            # varied more than the starts measured). In a session of its own, the program's first
            # open of the terminal makes it the controlling one.
            self.pid = os.posix_spawnp(argv[0], argv, dict(os.environ, TERM=term), setsid=True,
                                       file_actions=[(os.POSIX_SPAWN_OPEN, 0, name, os.O_RDWR, 0),
                                                     (os.POSIX_SPAWN_DUP2, 0, 1),
                                                     (os.POSIX_SPAWN_DUP2, 0, 2)])
        finally:
            os.chdir(here)
            os.close(terminal)

    def resize(self, rows):
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, 80, 0, 0))

    def update(self, timeout=5.0):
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

    def send(self, keys):
        """The bytes the keys bring."""
        os.write(self.fd, keys)
        return len(self.update()[0])

    def type_ahead(self, keys):
        """Writes the keys while the screens they bring are read, so that neither side blocks; the
        bytes they brought."""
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


START_FIGURES = ("exec to the first full screen (ms)", "start and quit (ms)")


def pty_costs(term, costs):
    """What the timings of a start count of the pty and of Python, in milliseconds, into `costs`:
    from the fork to the first byte of a program that writes one at once (echo), for the first
    screen, and to the end of one that ends at once (true), for a start and quit. Their medians over
    every run are subtracted: one slow run of the least program on a busy machine no longer makes a
    fast start come out negative."""
    for _ in range(5):
        s = Session(["/bin/echo"], "/", term)
        costs.setdefault(START_FIGURES[0], []).append((s.update()[1] - s.start) * 1000)
        s.wait()
        s = Session(["/bin/true"], "/", term)
        while s.update(timeout=10)[0]:
            pass
        costs.setdefault(START_FIGURES[1], []).append(s.wait() * 1000)


def measure(program, cwd, term, count, idle_minutes, figures):
    add = lambda figure, value: figures.setdefault((program.name, figure), []).append(value)
    keys = {name: terminal_key(term, name) for name in ("kcud1", "knp", "kf10")}
    s = Session(program.argv, cwd, term)
    got, last = s.update()
    add(START_FIGURES[0], (last - s.start) * 1000)
    add("bytes of the first screen", len(got))
    if program.open_keys:
        s.send(program.open_keys)
    add("bytes per pointer move", s.send(keys["kcud1"]))
    # abook's first PgDn only moves its cursor to the foot of the page, and Kardello's book of
    # 60 has one page more after the first turn: the turns after the first that show a new page.
    s.send(keys["knp"])
    for _ in range(3 if count > 100 else 1):
        add("bytes per page turn", s.send(keys["knp"]))
    # A larger window makes both draw everything again (setting the size signals SIGWINCH).
    # Back to 25 rows abook no longer takes its quit key, so the window stays at 26.
    s.resize(26)
    add("bytes per full redraw (resize)", len(s.update()[0]))
    if idle_minutes:
        # Whole minutes: the clock's one wake-up a minute is what an idle Kardello must do.
        switches = lambda: s.status("voluntary_ctxt_switches") + s.status("nonvoluntary_ctxt_switches")
        before, ticks, t0 = switches(), s.cpu_ticks(), time.monotonic()
        time.sleep(idle_minutes * 60)
        seconds = time.monotonic() - t0
        add("idle wake-ups a minute", (switches() - before) * 60 / seconds)
        add("idle CPU (%)", (s.cpu_ticks() - ticks) / os.sysconf("SC_CLK_TCK") / seconds * 100)
    add("peak resident memory (kB)", s.status("VmHWM"))
    add("private memory (MB)", s.private_kb() / 1024)
    if program.open_keys:  # back to the cover
        s.send(keys["kf10"])
    for k in program.quit_keys:
        s.send(keys.get(k, k))
    s.wait()


def start_and_quit(program, cwd, term, figures):
    """From exec until the program has ended, its quit keys typed ahead."""
    s = Session(program.argv, cwd, term)
    os.write(s.fd, b"".join(terminal_key(term, k) if k == "kf10" else k for k in program.quit_keys))
    while s.update(timeout=10)[0]:
        pass
    figures.setdefault((program.name, START_FIGURES[1]), []).append(s.wait() * 1000)


# The keys of measure() in tmux's names: the book opened, the pointer moved, the first page turn
# and those measured after it; the full redraw is of the last page.
FLOOR_STEPS = [["a"], ["Down"], ["NPage"], ["NPage"], ["NPage"], ["NPage"]]


def floors(args, kdir, term, count):
    """Kardello's floors (bench/screen_floor.py) of the figures of measure(), from the screens it
    shows in tmux on the same book after the same keys."""
    steps = FLOOR_STEPS if count > 100 else FLOOR_STEPS[:4]
    # On a copy of the book: tmux ends this Kardello with a hang-up, which it may still be saving.
    book = kdir + "-floor"
    shutil.copytree(kdir, book)
    screens = screen_floor.kardello_screens(os.path.abspath(args.kardello), args.screen_cells, book, steps)
    codes = screen_floor.Codes(term)
    turns = [screen_floor.floor(codes, screens[i], screens[i + 1]) for i in range(3, len(screens) - 1)]
    return {
        "bytes of the first screen": screen_floor.floor(codes, None, screens[0]),
        "bytes per pointer move": screen_floor.floor(codes, screens[1], screens[2]),
        "bytes per page turn": statistics.median(turns),
        "bytes per full redraw (resize)": screen_floor.floor(codes, None, screens[-1]),
    }


def compare(args, term):
    figures, costs, floor = {}, {}, {}
    with tempfile.TemporaryDirectory() as work:
        # 498 names and the two entries at the front fill a book of 500.
        for count in args.sizes:
            kdir = os.path.join(work, "k%d" % count)
            os.mkdir(kdir)
            kardello_book(kdir, count)
            if args.screen_cells:
                for figure, value in floors(args, kdir, term, count).items():
                    floor["%s, %d names" % (figure, count)] = value
            abook_file = os.path.join(work, "a%d" % count)
            abook_book(abook_file, count)
            programs = [
                Program("Kardello", [os.path.abspath(args.kardello)], b"a", ["kf10", b"\r"]),
                Program("abook", ["abook", "-C", "/dev/null", "-f", abook_file], b"", [b"q"]),
            ]
            for run in range(args.runs):
                pty_costs(term, costs)
                for p in programs:
                    sub = {}
                    measure(p, kdir, term, count, args.idle if count == 60 else 0, sub)
                    start_and_quit(p, kdir, term, sub)
                    for (name, figure), values in sub.items():
                        figures.setdefault((name, "%s, %d names" % (figure, count)), []).extend(values)
                    kardello_book(kdir, count)  # as it was: the goodbye saved a new date
    for (name, row), values in figures.items():
        for figure in START_FIGURES:
            if row.startswith(figure):
                cost = statistics.median(costs[figure])
                values[:] = [v - cost for v in values]
    rows = sorted({k for _, k in figures}, key=lambda k: (k.split(",")[0], k))
    print("\nTERM=%s" % term)
    print("%-52s %10s %10s %7s %8s %8s" % ("figure (median of %d runs)" % args.runs, "Kardello", "abook",
                                           "ratio", "floor", "K/floor"))
    for row in rows:
        k = statistics.median(figures.get(("Kardello", row), [float("nan")]))
        a = statistics.median(figures.get(("abook", row), [float("nan")]))
        ratio = "%.2f" % (k / a) if a else "-"
        f = floor.get(row)
        print("%-52s %10.3f %10.3f %7s %8s %8s" % (row, k, a, ratio, f if f else "", "%.3f" % (k / f) if f else ""))
    sys.stdout.flush()


def spawn_ms(argv, cwd, stdout):
    """Milliseconds from the start of a program to its end, its output into the file `stdout`.
    posix_spawn runs no Python in the child, whose start would count with the program's."""
    here = os.getcwd()
    os.chdir(cwd)
    try:
        start = time.perf_counter()
        pid = os.posix_spawnp(argv[0], argv, os.environ, file_actions=[
            (os.POSIX_SPAWN_OPEN, 1, stdout, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644),
            (os.POSIX_SPAWN_OPEN, 2, os.devnull, os.O_WRONLY, 0)])
        _, status = os.waitpid(pid, 0)
        ms = (time.perf_counter() - start) * 1000
    finally:
        os.chdir(here)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("%s failed in %s" % (" ".join(argv), cwd))
    return ms


def compare_convert(args):
    """The import of 498 names into an empty book and their export, as vCards and as CSV, against
    abook --convert of the same names: each program reads the file its own export writes and
    writes its output to a file, abook's to one it has not yet (it writes none over another). A
    Kardello import puts the records on the disk and saves the book as one change, each step
    flushed (fsync) before the next; abook flushes nothing, so a second row flushes its output file
    and folder after it (sync -d). Medians of interleaved runs, less the median of /bin/true started
    the same way for each process."""
    count = 498
    with tempfile.TemporaryDirectory() as work:
        book, empty, imports = (os.path.join(work, d) for d in ("book", "empty", "import"))
        for d in (book, empty):
            os.mkdir(d)
        kardello_book(book, count)
        abook_file = os.path.join(work, "abook")
        abook_book(abook_file, count)
        bin_dir = os.path.dirname(os.path.abspath(args.kardello))
        command = lambda name: os.path.join(bin_dir, name)
        subprocess.run([command("kardello-init")], cwd=empty, check=True, capture_output=True)
        out = os.path.join(work, "out")
        sources = {}
        for fmt, option in (("vcard", "--format=vcard"), ("csv", "--format=csv")):
            sources[("Kardello", fmt)] = os.path.join(work, "kardello." + fmt)
            subprocess.run([command("kardello-export"), option, "-o", sources[("Kardello", fmt)]],
                           cwd=book, check=True, capture_output=True)
            sources[("abook", fmt)] = os.path.join(work, "abook." + fmt)
            subprocess.run(["abook", "--convert", "--informat", "abook", "--infile", abook_file,
                            "--outformat", fmt, "--outfile", sources[("abook", fmt)]], check=True)

        def fresh_book():
            shutil.rmtree(imports, ignore_errors=True)
            shutil.copytree(empty, imports)

        def no_output():
            if os.path.exists(out):
                os.remove(out)

        cases = []  # (figure, program, prepare, argvs, cwd): the argvs run one after another
        for fmt, name in (("vcard", "vCard"), ("csv", "CSV")):
            kardello_import = [command("kardello-import"), sources[("Kardello", fmt)]]
            abook_import = ["abook", "--convert", "--informat", fmt, "--infile",
                            sources[("abook", fmt)], "--outformat", "abook", "--outfile", out]
            figure = "import of %d names, %s (ms)" % (count, name)
            cases.append((figure, "Kardello", fresh_book, [kardello_import], imports))
            cases.append((figure, "abook", no_output, [abook_import], work))
            # As durable as Kardello's import: abook's output file and its folder flushed after it.
            figure = "import of %d names, %s, abook flushed (ms)" % (count, name)
            cases.append((figure, "Kardello", fresh_book, [kardello_import], imports))
            cases.append((figure, "abook", no_output, [abook_import, ["sync", "-d", out, work]], work))
            figure = "export of %d names, %s (ms)" % (count, name)
            cases.append((figure, "Kardello", no_output,
                          [[command("kardello-export"), "--format=" + fmt]], book))
            cases.append((figure, "abook", no_output,
                          [["abook", "--convert", "--informat", "abook", "--infile", abook_file,
                            "--outformat", fmt, "--outfile", out]], work))
        figures, start = {}, []
        for _ in range(args.convert_runs):
            start.append(spawn_ms(["/bin/true"], work, os.devnull))
            for figure, name, prepare, argvs, cwd in cases:
                prepare()
                # Kardello's export writes to its standard output, abook's to its --outfile.
                stdout = out if name == "Kardello" and "export" in figure else os.devnull
                figures.setdefault((name, figure), []).append(
                    [spawn_ms(argv, cwd, stdout) for argv in argvs])
    # Each process's start is taken off, sync's too: what is left is the work and its flushes.
    cost = statistics.median(start)
    print("\nImport and export (median of %d runs, less %.2f ms a process, the median start of"
          " /bin/true)" % (args.convert_runs, cost))
    print("%-52s %10s %10s %7s" % ("figure", "Kardello", "abook", "ratio"))
    net = lambda runs: statistics.median(sum(ms) - cost * len(ms) for ms in runs)
    for figure in dict.fromkeys(f for f, *_ in cases):
        k, a = net(figures[("Kardello", figure)]), net(figures[("abook", figure)])
        print("%-52s %10.3f %10.3f %7.2f" % (figure, k, a, k / a))
    sys.stdout.flush()


def main():
    top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--kardello", default=os.path.join(top, "build", "kardello"))
    parser.add_argument("--bench", default=os.path.join(top, "build", "bench", "kardello_bench"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--idle", type=int, default=1, help="whole minutes of idle measured per run")
    parser.add_argument("--term", nargs="+", default=["tmux-256color"],
                        help="the terminal types both programs are given, one comparison each")
    parser.add_argument("--screen-cells", default=None,
                        help="the build's screen_cells, for the floors of the screens (default: "
                             "tests/screen_cells beside --kardello, if tmux is installed)")
    parser.add_argument("--sizes", type=int, nargs="+", default=[60, 250, 498],
                        help="the numbers of names in the books compared (498 fill a book)")
    parser.add_argument("--convert-runs", type=int, default=21,
                        help="runs of the import and export (0: none)")
    parser.add_argument("--no-screens", action="store_true",
                        help="only the import and export, no terminal comparison")
    args = parser.parse_args()
    if args.screen_cells is None:
        beside = os.path.join(os.path.dirname(os.path.abspath(args.kardello)), "tests", "screen_cells")
        args.screen_cells = beside if os.path.exists(beside) and shutil.which("tmux") else ""
    if not shutil.which("abook"):
        sys.exit("abook is not installed: apt-get install abook")
    if not args.no_screens:
        for term in args.term:
            compare(args, term)
    if args.convert_runs:
        compare_convert(args)
    if os.path.exists(args.bench):
        out = subprocess.run([args.bench, "--benchmark_filter=RedoInMemory"], capture_output=True,
                             text=True).stdout
        print("\nKardello's redo of 500 names in memory (Google Benchmark):")
        print("\n".join(l for l in out.splitlines() if l.startswith("BM_")))


if __name__ == "__main__":
    main()
