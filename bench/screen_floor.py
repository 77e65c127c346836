#!/usr/bin/env python3
"""The fewest bytes that draw a screen, or change one screen into another, on a terminal type.

A screen is given as the golden screens keep it (tests/e2e/golden/*/*/screen: its text between
bars, then a grid of backgrounds and one of foregrounds, a character a cell), as the build's
screen_cells writes it from a tmux capture. The floor is a bound from below, worked out from the
cells and the terminal's terminfo entry alone, in reading order:

- every cell that must change is written with its character's bytes in UTF-8; a run of the same
  character in the same colours costs one character and the terminal's rep where it has one and
  that is shorter, for a character of one byte (tmux, under a TERM that has rep, repeats no
  other, and Kardello may be in tmux whatever TERM says);
- where erasing fills with the current background (bce in the description, and tmux, which does
  although its entries lack bce), a whole screen starts with the colours of its black and clear,
  and the black blanks are left to the clear (a change to them costs the shortest of writing
  them, ech and el); elsewhere every cell of a whole screen is written;
- each change of colours between two cells written one after the other costs the shortest one
  sequence of setaf and setab parameters that makes it (a blank shows no foreground, so a blank
  asks only for its background; on a terminal of 8 colours a bright foreground takes bold, and
  leaving it a reset);
- the cursor goes from each written cell to the next one to write by the shortest of cup, hpa,
  cuf, cub, vpa with one of those along the row, a carriage return and line feeds, or writing
  the cells between; after the last
  column the next row's first cell costs nothing (am).

    bench/screen_floor.py TERM SCREEN            a whole screen, from a terminal of unknown contents
    bench/screen_floor.py TERM BEFORE AFTER      the change from one screen to the other
"""
import curses
import json
import os
import shlex
import subprocess
import sys
import time

ROWS, COLUMNS = 25, 80
BLACK = "0"


def read_screen(text):
    """Rows of (character, background, foreground) from a screen in the golden form."""
    lines = text.split("\n")
    chars = [line[1:-1] for line in lines[:ROWS]]
    backgrounds = lines[ROWS + 1:2 * ROWS + 1]
    foregrounds = lines[2 * ROWS + 2:3 * ROWS + 2]
    if any(len(r) != COLUMNS for r in chars + backgrounds + foregrounds):
        raise ValueError("not a screen of 80 x 25 in the golden form")
    return [[(chars[r][c], backgrounds[r][c], None if foregrounds[r][c] == "." else foregrounds[r][c])
             for c in range(COLUMNS)] for r in range(ROWS)]


def code_table(term):
    """The lengths of every sequence the floor may use, and the setaf and setab parameters, for
    `term`: curses sets up one terminal a process, so each is read by a process of its own."""
    curses.setupterm(term, os.open(os.devnull, os.O_WRONLY))
    string = lambda cap: curses.tigetstr(cap) or b""
    length = lambda cap, *params: len(curses.tparm(string(cap), *params)) if string(cap) else None
    table = {cap: length(cap) for cap in ("cuf1", "cub1", "cr", "cud1", "clear", "el")}
    table["cup"] = [[length("cup", r, c) for c in range(COLUMNS)] for r in range(ROWS)]
    for cap in ("hpa", "cuf", "cub", "ech"):
        table[cap] = [length(cap, n) for n in range(COLUMNS + 1)]
    table["vpa"] = [length("vpa", r) for r in range(ROWS)]
    table["rep"] = [length("rep", ord("X"), n) for n in range(COLUMNS + 1)]
    for cap in ("setaf", "setab"):
        codes = [curses.tparm(string(cap), n) for n in range(16)] if string(cap) else []
        if not all(c.startswith(b"\x1b[") and c.endswith(b"m") for c in codes):
            raise ValueError("%s of %s is no SGR sequence" % (cap, term))
        table[cap] = [c[2:-1].decode() for c in codes]
    table["colours"] = curses.tigetnum("colors")
    table["bce"] = curses.tigetflag("bce") > 0
    table["am"] = curses.tigetflag("am") > 0
    return table


class Codes:
    """The terminal's sequences, as its terminfo entry gives them."""

    def __init__(self, term):
        out = subprocess.run([sys.executable, os.path.abspath(__file__), "--codes", term],
                             capture_output=True, text=True, check=True).stdout
        self.table = json.loads(out)
        self.term = term
        self.colours = self.table["colours"]
        self.erase_keeps_background = self.table["bce"] or term.startswith("tmux")
        self.auto_margin = self.table["am"]

    def has(self, cap):
        value = self.table[cap]
        return bool(value[-1]) if isinstance(value, list) else bool(value)

    def length(self, cap, *params):
        """Bytes of a sequence, or None where the terminal has none."""
        value = self.table[cap]
        for p in params:
            value = value[p]
        return value

    def parameter(self, cap, colour):
        """What the sequence for a colour puts between ESC [ and m."""
        return self.table[cap][colour]

    def pen_change(self, current, wanted):
        """Bytes from the colours in force (None: unknown) to those a cell asks for."""
        fg, bg = wanted
        cur_fg, cur_bg = current if current else (None, None)
        bright = lambda f: f is not None and int(f, 16) >= 8
        params = []
        if self.colours < 16 and cur_fg is not None and bright(cur_fg) and fg is not None and not bright(fg):
            # Bold goes only with a reset, after which both colours are set again.
            cur_fg = cur_bg = None
            params.append("0")
        if bg != cur_bg:
            params.append(self.parameter("setab", int(bg)))
        if fg is not None and fg != cur_fg:
            colour = int(fg, 16)
            if self.colours < 16 and colour >= 8:
                if not bright(cur_fg):
                    params.append("1")
                colour -= 8
            params.append(self.parameter("setaf", colour))
        return len("\x1b[%sm" % ";".join(params)) if params else 0

    def move(self, row, col, to_row, to_col):
        """The shortest way of the cursor from a cell to another (row None: unknown)."""
        options = [self.length("cup", to_row, to_col)]
        if row is None:
            return options[0]
        across = [self.length("hpa", to_col)]
        if to_col == 0:
            across.append(self.length("cr"))
        if to_col == col:
            across.append(0)
        elif to_col > col:
            across += [self.length("cuf", to_col - col), self.length("cuf1") and self.length("cuf1") * (to_col - col)]
        else:
            across += [self.length("cub", col - to_col), self.length("cub1") and self.length("cub1") * (col - to_col)]
        down = 0 if to_row == row else self.length("vpa", to_row)
        if down is not None:
            options.append(down + min(a for a in across if a is not None))
        if to_row > row and self.length("cud1") and self.length("cr"):
            # A line feed may return the carriage too, as the terminal's output settings say: a
            # carriage return before it, so that it ends in the first column either way.
            from_start = self.move(to_row, 0, to_row, to_col) if to_col else 0
            options.append(self.length("cr") + self.length("cud1") * (to_row - row) + from_start)
        return min(o for o in options if o is not None)


def alike(shown, cell):
    """Whether a cell shows what is wanted of it: a blank shows only its background."""
    return shown == cell or (shown is not None and shown[0] == cell[0] == " " and shown[1] == cell[1])


def floor(codes, before, after):
    """Bytes that bring the terminal from `before` (None: unknown contents) to `after`."""
    total = 0
    pen = None  # (foreground, background) in force
    row = col = None  # the cursor; None where unknown
    shown = before
    if before is None:
        if codes.erase_keeps_background and codes.has("clear"):
            total += codes.pen_change(None, (None, BLACK)) + codes.length("clear")
            pen, row, col = (None, BLACK), 0, 0
            shown = [[(" ", BLACK, None)] * COLUMNS for _ in range(ROWS)]
        else:
            shown = [[None] * COLUMNS for _ in range(ROWS)]
    for r in range(ROWS):
        c = 0
        while c < COLUMNS:
            cell = after[r][c]
            if alike(shown[r][c], cell):
                c += 1
                continue
            end = c + 1  # cells c..end-1: the same character in the same colours, all to change
            while end < COLUMNS and after[r][end] == cell and not alike(shown[r][end], cell):
                end += 1
            if row != r or col != c:
                gap = c - col if row == r and col is not None and c > col else None
                moving = codes.move(row, col, r, c)
                total += min(moving, gap) if gap else moving
            ch, bg, fg = cell
            # A change starts in whatever colours suit it best: the program knows those in force.
            if before is not None and pen is None:
                pen = (fg, bg)
            total += codes.pen_change(pen, (fg, bg))
            pen = (fg if fg is not None else (pen[0] if pen else None), bg)
            count, width = end - c, len(ch.encode())
            writing = count * width
            options = [writing]
            # Only a character of one byte: tmux, under a TERM of a terminal that repeats any
            # (xterm-256color), repeats no other.
            if count >= 2 and width == 1 and codes.has("rep"):
                options.append(width + codes.length("rep", count) - 1)
            if before is not None and ch == " " and bg == BLACK and codes.erase_keeps_background:
                if codes.has("ech"):
                    options.append(codes.length("ech", count))
                if codes.has("el") and all(after[r][k] == (" ", BLACK, None) for k in range(end, COLUMNS)):
                    options.append(codes.length("el"))
            total += min(options)
            row, col = r, end
            if end == COLUMNS and codes.auto_margin and r + 1 < ROWS:
                row, col = r + 1, 0
            c = end
    return total


def kardello_screens(kardello, screen_cells, book_dir, key_steps):
    """The screens Kardello shows in a tmux pane of 80 x 25 on the book in `book_dir`: at the
    start, then after each step of keys (tmux key names)."""
    socket = "floor%d" % os.getpid()
    tmux = lambda *args: subprocess.run(["tmux", "-u", "-L", socket, "-f", "/dev/null"] + list(args),
                                        capture_output=True, check=True).stdout
    tmux("new-session", "-d", "-s", "k", "-x", "80", "-y", "25", "-c", book_dir,
         "TERM=tmux-256color exec " + shlex.quote(kardello))
    try:
        def settled():
            previous, deadline = None, time.monotonic() + 10
            while time.monotonic() < deadline:
                time.sleep(0.3)
                capture = tmux("capture-pane", "-p", "-e", "-N", "-t", "k")
                if capture == previous:
                    break
                previous = capture
            cells = subprocess.run([screen_cells], input=previous, capture_output=True, check=True)
            return read_screen(cells.stdout.decode("utf-8"))
        screens = [settled()]
        for keys in key_steps:
            tmux("send-keys", "-t", "k", *keys)
            screens.append(settled())
        return screens
    finally:
        subprocess.run(["tmux", "-L", socket, "kill-server"], capture_output=True)


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--codes":
        print(json.dumps(code_table(sys.argv[2])))
        return
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    codes = Codes(sys.argv[1])
    screens = [read_screen(open(path, encoding="utf-8").read()) for path in sys.argv[2:]]
    print(floor(codes, *screens) if len(screens) == 2 else floor(codes, None, screens[0]))


if __name__ == "__main__":
    main()
