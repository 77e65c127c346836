#!/usr/bin/env python3
"""The program's link followed its code order (cmake/kardello.order): the functions listed are
still the program's, and they sit together at the front of its code, not scattered through it.
A list gone stale, or a link that left the order out, keeps every test green but brings most of
the program's code back into memory at each start.

    code_order_test.py KARDELLO ORDER_FILE
"""
import subprocess
import sys

program, order_file = sys.argv[1], sys.argv[2]
with open(order_file) as f:
    listed = [line.strip() for line in f if line.strip()]

symbols = {}
for line in subprocess.run(["nm", "--defined-only", program], capture_output=True, text=True,
                           check=True).stdout.splitlines():
    parts = line.split()
    if len(parts) == 3 and parts[1] in "tTwW":
        symbols[parts[2]] = int(parts[0], 16)

# objdump -h: index, name, size, address, ...
sections = subprocess.run(["objdump", "-h", program], capture_output=True, text=True,
                          check=True).stdout
size, start = next((int(p[2], 16), int(p[3], 16)) for p in map(str.split, sections.splitlines())
                   if len(p) > 3 and p[1] == ".text")

found = [symbols[name] for name in listed if name in symbols]
missing = [name for name in listed if name not in symbols]
failures = []
# A few go with every change of code (a function inlined, or renamed); more is a list gone stale.
if len(missing) > len(listed) // 10:
    failures.append("%d of the %d functions listed are no longer in %s, such as %s: run "
                    "bench/code_order.py again" % (len(missing), len(listed), program,
                                                   ", ".join(missing[:3])))
# Laid out in order, the listed functions take the front of the code; the rest follows them.
span = max(found) - start if found else size
if span > size // 2:
    failures.append("the functions listed spread over %d kB of the %d kB of code: the link did "
                    "not follow the order" % (span // 1024, size // 1024))
for failure in failures:
    print("FAIL:", failure)
print("%d functions listed, %d found, within the first %d kB of %d kB of code"
      % (len(listed), len(found), span // 1024, size // 1024))
sys.exit(1 if failures else 0)
