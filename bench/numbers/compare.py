#!/usr/bin/env python3
"""Times the number library against python3 (int, decimal) and bc -l on
identical work and prints one ratio per line: our time / their time, so a
ratio at or below 1.0 means as fast or faster.

    python3 bench/numbers/compare.py build/bench/numbers_bench
"""
import decimal
import math
import os
import random
import subprocess
import sys
import tempfile
import time

if hasattr(sys, "set_int_max_str_digits"):
    sys.set_int_max_str_digits(0)

DRIVER = sys.argv[1] if len(sys.argv) > 1 else "build/bench/numbers_bench"


def best(f, min_total=0.3, max_runs=20):
    times = []
    while len(times) < 2 or (sum(times) < min_total and len(times) < max_runs):
        start = time.perf_counter()
        f()
        times.append(time.perf_counter() - start)
    return min(times)


def ours(*args, runs=1):
    result = []
    for _ in range(runs):
        out = subprocess.run([DRIVER, *args], check=True, capture_output=True, text=True).stdout
        result.append(float(out.split()[-1]))
    return min(result)


def number(rng, digits):
    return rng.randrange(10 ** (digits - 1), 10 ** digits)


def write(tmp, name, value):
    path = os.path.join(tmp, name)
    with open(path, "w") as f:
        f.write(str(value))
    return path


def python_pi():
    # The series of the decimal module's documentation.
    decimal.getcontext().prec += 2
    three = decimal.Decimal(3)
    lasts, t, s, n, na, d, da = 0, three, 3, 1, 0, 0, 24
    while s != lasts:
        lasts = s
        n, na = n + na, na + 8
        d, da = d + da, da + 32
        t = (t * n) / d
        s += t
    decimal.getcontext().prec -= 2
    return +s


def miller_rabin(n, bases=(2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41)):
    if n < 2:
        return False
    for p in bases:
        if n % p == 0:
            return n == p
    d, s = n - 1, 0
    while d % 2 == 0:
        d, s = d // 2, s + 1
    for a in bases:
        x = pow(a, d, n)
        if x == 1 or x == n - 1:
            continue
        for _ in range(s - 1):
            x = x * x % n
            if x == n - 1:
                break
        else:
            return False
    return True


def prime_line():
    """prime of a 100-digit prime, repeated until python3 needs a second."""
    p = 10 ** 99 + 289
    once = best(lambda: miller_rabin(p), min_total=0.1)
    count = max(1, int(1.0 / once) + 1)

    def theirs():
        for _ in range(count):
            miller_rabin(p)
    return (f"prime of a 100-digit prime x {count} vs python3 Miller-Rabin",
            ours("prime", str(p), str(count)), best(theirs, min_total=0, max_runs=2))


def bc_time(expr):
    def run():
        subprocess.run(["bc", "-l"], input=f"scale=1000; {expr}\n", check=True,
                       capture_output=True, text=True)
    return best(run, min_total=0.5, max_runs=5)


def main():
    rng = random.Random(2026)
    lines = []
    with tempfile.TemporaryDirectory() as tmp:
        a = number(rng, 100000)
        b = number(rng, 100000)
        c = number(rng, 200000)
        big = number(rng, 1000000)
        g1 = number(rng, 10000)
        g2 = number(rng, 10000)
        fa, fb, fc = write(tmp, "a", a), write(tmp, "b", b), write(tmp, "c", c)
        fbig, fg1, fg2 = write(tmp, "big", big), write(tmp, "g1", g1), write(tmp, "g2", g2)

        lines.append(("multiply 100000 x 100000 digits vs python3",
                      ours("mul", fa, fb), best(lambda: a * b)))
        lines.append(("20000! vs python3", ours("fac"), best(lambda: math.factorial(20000))))
        lines.append(("3^200000 vs python3", ours("pow"), best(lambda: 3 ** 200000)))
        lines.append(("divide 200000 by 100000 digits vs python3",
                      ours("div", fc, fb), best(lambda: c // b, min_total=0.1)))
        lines.append(("text of 1000000 digits vs python3",
                      ours("text", fbig), best(lambda: str(big), min_total=0, max_runs=1)))
        lines.append(("gcd of 10000 digits vs python3",
                      ours("gcd", fg1, fg2), best(lambda: math.gcd(g1, g2))))
        lines.append(prime_line())

    decimal.getcontext().prec = 1001  # 1000 fraction digits of numbers below 10
    D = decimal.Decimal
    reals = [
        ("sqrt(2)", "sqrt", lambda: D(2).sqrt(), "sqrt(2)"),
        ("exp(1)", "exp", lambda: D(1).exp(), "e(1)"),
        ("ln(2)", "ln", lambda: D(2).ln(), "l(2)"),
        ("pi", "pi", python_pi, "4*a(1)"),
    ]
    for name, task, py, bc in reals:
        t = ours(task, runs=3)
        lines.append((f"{name} at 1000 digits vs python3 decimal", t, best(py)))
        lines.append((f"{name} at 1000 digits vs bc -l", t, bc_time(bc)))

    for name, mine, theirs in lines:
        print(f"{name}: {mine / theirs:.3f}  ({mine * 1000:.2f} ms vs {theirs * 1000:.2f} ms)")


if __name__ == "__main__":
    main()
