#!/usr/bin/env python3
"""Analysis of large programs: writes a chain of N files that each need the
next (each defining one procedure and one variable) and a program of N
one-line statements, runs each at N, 2N, 4N and 8N, and prints the wall time
and the peak memory (maximum resident set, from /usr/bin/time -v) of every
run, so that growth faster than linear shows at a glance.

usage: bench/large_programs.py [zelno binary] [N]
"""
import os
import subprocess
import sys
import tempfile
import time


def write_chain(folder, count):
    for i in range(count):
        with open(os.path.join(folder, "f%d.zel" % i), "w") as f:
            if i + 1 < count:
                f.write('need "f%d.zel";\n' % (i + 1))
            f.write("proc p%d { outl(%d) };\nint v%d; v%d = %d;\n" % (i, i, i, i, i))
    with open(os.path.join(folder, "main.zel"), "w") as f:
        f.write('need "f0.zel";\np0();\np%d();\noutl(v%d);\n' % (count - 1, count - 1))


def write_statements(folder, count):
    with open(os.path.join(folder, "main.zel"), "w") as f:
        f.write("int x;\n")
        for i in range(count):
            f.write("x = x + %d;\n" % (i % 1000))
        f.write("outl(x);\n")


def measure(zelno, folder):
    with tempfile.NamedTemporaryFile(mode="r") as report:
        start = time.time()
        result = subprocess.run(["/usr/bin/time", "-v", "-o", report.name, zelno, "main.zel"], cwd=folder,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        elapsed = time.time() - start
        peak = 0
        for line in report.read().splitlines():
            if "Maximum resident set size" in line:
                peak = int(line.split()[-1])
        last = result.stdout.decode(errors="replace").strip().splitlines()[-1:] or [""]
        return elapsed, peak / 1024.0, result.returncode, last[0]


def main():
    zelno = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/zelno")
    base = int(sys.argv[2]) if len(sys.argv) > 2 else 500
    for name, write, unit in (("need chain", write_chain, 1), ("statements", write_statements, 250)):
        for factor in (1, 2, 4, 8):
            count = base * unit * factor
            with tempfile.TemporaryDirectory() as folder:
                write(folder, count)
                elapsed, peak, code, last = measure(zelno, folder)
            print("%-10s %9d  %7.2f s  %8.1f MB  exit %d  %s" % (name, count, elapsed, peak, code, last[:60]))


if __name__ == "__main__":
    main()
