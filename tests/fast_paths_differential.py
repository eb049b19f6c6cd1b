#!/usr/bin/env python3
"""Generated programs, run once with the fast paths and once without them:
both runs must print the same text and end with the same exit code.

The program tests make the same comparison on programs written by hand. The
programs made here mix what those rarely combine: loops whose variable is a
member, an alias or an element while the body replaces what it names,
function results stored into lists, ints written as -0, walks that change
the elements they visit, sorts by a type's own "<" and by key code, and
statements that fail part of the way through. Each seed gives one program,
always the same, so a difference names its seed and can be replayed.

usage: fast_paths_differential.py ZELNO FIRST_SEED LAST_SEED [--keep DIR]
"""
import os
import random
import subprocess
import sys
import tempfile

PRELUDE = """bigtype P { int x };
bigtype REC { int k, s; func "<"(REC o)(bool r) { r = k < o.k || (k == o.k && s > o.s) } };
func f(int k)(int r) { r = k * 2 - 1 };
func ix(int k)(int r) { r = k % 4; if(r < 0) { r += 4 } };
func g(int k, m)(int r) { r = k - m; if(r > 5) { r = 5 } };
func id(int k)(int r) { r = k };
func mk(int k)(list r) { int t; for(t, 1 .. 2, { r.Ins0(k + t) }) };
func rec(int k, s)(REC x) { x.k = k; x.s = s };
proc pr(int :$ z) { z += 3 };
int a, b, c, i, j, e, al; str s; list l, m, rl; hash h; array arr(4); P p, q; REC y;
a = 1; b = 2; c = 3; arr.set(0, 0); arr.set(1, 1); arr.set(2, 2); arr.set(3, 3);"""

EPILOGUE = """outl(a, " ", b, " ", c, " ", s, " ", l.size(), " ", h.size(), " ", p.x);
rl.for(y, { out(y.k, ":", y.s, " ") }); outl();
pout(l); outl(); pout(h); outl(); pout(arr); outl();"""

INT_VARIABLES = ["a", "b", "c"]


class GENERATOR:
    def __init__(self, seed):
        self.rand = random.Random(seed)

    def pick(self, choices):
        return self.rand.choice(choices)

    def int_expression(self, depth=0):
        r = self.rand.random()
        if depth > 2 or r < 0.3:
            return self.pick(INT_VARIABLES + [str(self.rand.randint(-3, 9)), "l.size()", "h.size()", "s.size()"])
        if r < 0.45:
            return "arr.get(ix(%s))" % self.int_expression(depth + 1)
        if r < 0.55:
            return "f(%s)" % self.int_expression(depth + 1)
        if r < 0.6:
            return "g(%s, %s)" % (self.int_expression(depth + 1), self.int_expression(depth + 1))
        if r < 0.65:
            return "p.x"
        operator = self.pick(["+", "-", "*", "+", "-"])
        return "(%s %s %s)" % (self.int_expression(depth + 1), operator, self.int_expression(depth + 1))

    def condition(self):
        comparison = self.pick(["<", ">", "==", "!=", "<=", ">="])
        return "%s %s %s" % (self.int_expression(1), comparison, self.int_expression(1))

    def block(self, depth, extra=()):
        statements = []
        for _ in range(self.rand.randint(1, 3)):
            if extra and self.rand.random() < 0.4:
                statements.append(self.pick(list(extra)))
            else:
                statements.append(self.statement(depth))
        return "; ".join(statements)

    def records(self):
        return self.pick([
            "rl.Ins0(rec(%s, %s))" % (self.int_expression(2), self.int_expression(2)),
            "rl.sort()", "rl.Sort()", "rl.sort(y, {y.k * 3 - y.s})", "rl.sort(y, {y.s})",
            "rl.for(y, { y.k += 1; outl(y.k, y.s) })",
            "if(rl.size() > 1) { outl(rl.get0() < rl.Get0()) }"])

    def collections(self):
        return self.pick([
            "s.toupper()", 's = s + "ab"', 'outl(s.split(","))', "h.for(e, { e += 1 })", "h.for(e, { outl(e) })",
            "m = l; m.sort(); pout(m); outl()", "l.sort()", "l.Sort()", "outl(l.find(%s))" % self.int_expression(2)])

    def loop(self, depth):
        r = self.rand.random()
        low, high = self.rand.randint(-1, 2), self.rand.randint(0, 4)
        if r < 0.35:
            return "for(%s, %d .. %d, { %s })" % (self.pick(["i", "j"]), low, high, self.block(depth + 1))
        if r < 0.6:
            extra = ["e += 1", "e = %s" % self.int_expression(2), "outl(e)"]
            return "l.for(e, { %s })" % self.block(depth + 1, extra)
        if r < 0.75:
            return "arr.for(e, { %s })" % self.block(depth + 1, ["e += 2", "outl(e)"])
        variable = self.pick(["p.x", "al", "l[0]", "arr[1]"])
        extra = ["p = q", "l = m", "al $ b", "outl(p.x)"]
        return "for(%s, %d .. %d, { %s })" % (variable, low, high, self.block(depth + 1, extra))

    def statement(self, depth=0):
        variable = self.pick(INT_VARIABLES)
        if self.rand.random() < 0.1:
            return self.records()
        r = self.rand.random()
        if depth < 2 and r < 0.1:
            return "if(%s) { %s } { %s }" % (self.condition(), self.block(depth + 1), self.block(depth + 1))
        if depth < 2 and r < 0.28:
            return self.loop(depth)
        if r < 0.33:
            return self.collections()
        table = [
            (0.40, lambda: "%s = %s" % (variable, self.int_expression())),
            (0.47, lambda: "%s %s %s" % (variable, self.pick(["+=", "-=", "*="]), self.int_expression())),
            (0.52, lambda: "l.%s(%s)" % (self.pick(["Ins0", "ins0"]), self.int_expression())),
            (0.55, lambda: "if(l.size() > 0) { l.%s() }" % self.pick(["del0", "Del0"])),
            (0.59, lambda: "arr.set(%d, %s)" % (self.rand.randint(0, 3), self.int_expression())),
            (0.64, lambda: "h[%s] = %s" % (self.int_expression(2), self.int_expression())),
            (0.67, lambda: 'if(h.def(%s)) { outl("def") }' % self.int_expression(2)),
            (0.71, lambda: 's += "%s"' % self.pick(["x", "-0", "12", ","])),
            (0.75, lambda: "outl(%s)" % self.int_expression()),
            (0.79, lambda: "p.x = %s" % self.int_expression()),
            (0.83, lambda: 'q = p; q.x += 1; outl(q.x, " ", p.x)'),
            (0.87, lambda: "al $ %s; al += 1" % variable),
            (0.90, lambda: 'outl(s, " ", l.size())'),
            (0.93, lambda: "pr(%s)" % variable),
            (0.96, lambda: "%s = -0; outl(%s, f(%s), id(%s))" % (variable, variable, variable, variable)),
            (0.98, lambda: "m = mk(%s); l.Ins0(mk(%s)); outl(m.size())" % (self.int_expression(2),
                                                                         self.int_expression(2))),
        ]
        for bound, make in table:
            if r < bound:
                return make()
        return "%s = f(%s)" % (variable, variable)

    def program(self):
        statements = [self.statement() + ";" for _ in range(self.rand.randint(5, 14))]
        return "\n".join([PRELUDE] + statements + [EPILOGUE]) + "\n"


def run(zelno, path, fast_paths):
    environment = dict(os.environ)
    if fast_paths:
        environment.pop("ZELNO_FAST_PATHS", None)
    else:
        environment["ZELNO_FAST_PATHS"] = "off"
    done = subprocess.run([zelno, os.path.basename(path)], cwd=os.path.dirname(path), env=environment,
                          stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=60)
    return done.returncode, done.stdout


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    zelno = os.path.abspath(sys.argv[1])
    first, last = int(sys.argv[2]), int(sys.argv[3])
    keep = sys.argv[5] if len(sys.argv) > 5 and sys.argv[4] == "--keep" else None
    differing = []
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "generated.zel")
        for seed in range(first, last + 1):
            text = GENERATOR(seed).program()
            with open(path, "w") as program:
                program.write(text)
            on, off = run(zelno, path, True), run(zelno, path, False)
            if on != off or on[0] not in (0, 1):
                differing.append(seed)
                print("seed %d: exit %d with the fast paths, %d without" % (seed, on[0], off[0]))
                if keep:
                    with open(os.path.join(keep, "seed%d.zel" % seed), "w") as kept:
                        kept.write(text)
    print("%d programs, %d differ" % (last - first + 1, len(differing)))
    sys.exit(1 if differing else 0)


if __name__ == "__main__":
    main()
