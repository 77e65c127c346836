#!/usr/bin/env python3
"""Writes cmake/kardello.order: the functions of the program that run when a user starts it, opens
the book, moves the pointer, turns pages, resizes the window and quits, in the order callgrind
lists them. The link puts these first and together, so that they fill as few pages as they can:
the kernel maps 64 kB of the file around each page the program touches, and code of the start
scattered over the whole file brought nearly all of it into memory.

A function missing from the list still runs; it is only placed with the rest. Run it again after a
change to what the program does at its start (it needs valgrind: apt-get install valgrind):

    bench/code_order.py [--kardello build/kardello] [--output cmake/kardello.order]

then build again, and see the peak RSS in bench/compare_abook.py.
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time

import compare_abook

TERM = "tmux-256color"


def session(kardello, profile):
    """The program under callgrind through the keys compare_abook.py measures it with, and out."""
    with tempfile.TemporaryDirectory() as book:
        compare_abook.kardello_book(book, 60)
        s = compare_abook.Session(["valgrind", "--tool=callgrind", "--log-file=" + profile + ".log",
                                   "--callgrind-out-file=" + profile, "--compress-strings=no",
                                   "--demangle=no", kardello], book, TERM)
        key = lambda name: compare_abook.terminal_key(TERM, name)
        # Under callgrind each screen takes a while: wait for it before the next key.
        # F10 goes back to the cover; there F10 and Enter end the program.
        steps = [None, b"a", key("kcud1"), key("knp"), key("knp"), key("knp"), "resize",
                 key("kf10"), key("kf10"), b"\r"]
        for step in steps:
            if step == "resize":
                s.resize(26)
            elif step is not None:
                os.write(s.fd, step)
            deadline = time.monotonic() + 30
            while not s.update(timeout=30)[0] and time.monotonic() < deadline:
                pass
        if s.wait() > 120:
            sys.exit("kardello did not end under callgrind")


def program_functions(profile, program):
    """The functions of `program` itself (not of the shared libraries) in the profile, in order."""
    names, seen = [], set()
    current, called = None, None
    with open(profile) as f:
        for line in f:
            key, _, value = line.rstrip("\n").partition("=")
            if key == "ob":
                current = value
            elif key == "cob":
                called = value
            elif key in ("fn", "cfn"):
                owner = current if key == "fn" else (called or current)
                called = None
                # Addresses and "(below main)" are no names the linker knows.
                if owner == program and value[:1] not in ("0", "(") and value not in seen:
                    seen.add(value)
                    names.append(value)
    return names


def main():
    top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--kardello", default=os.path.join(top, "build", "kardello"))
    parser.add_argument("--output", default=os.path.join(top, "cmake", "kardello.order"))
    args = parser.parse_args()
    program = os.path.realpath(args.kardello)
    with tempfile.TemporaryDirectory() as work:
        profile = os.path.join(work, "callgrind.out")
        session(program, profile)
        names = program_functions(profile, program)
    if len(names) < 100:
        sys.exit("only %d functions of %s ran: is it the program?" % (len(names), program))
    with open(args.output, "w") as f:
        f.write("\n".join(names) + "\n")
    print("%d functions to %s" % (len(names), args.output))


if __name__ == "__main__":
    main()
