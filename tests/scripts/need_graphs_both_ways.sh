#!/usr/bin/env bash
# Files that need each other in many shapes (chains, diamonds, a file needed
# by several, the program needing some of them) see the same names and pick
# the same overloads whether each file's tables are filled with the names
# of the files it needs (fast paths off) or find them through the shared
# names (fast paths on). Each file defines some overloads of a few routine
# names that accept the same call, a type and a routine taking the type of
# a file it sees, and calls all it sees; some files repeat a definition, so
# that clashes are compared too. Output and exit code must agree.
source "$(dirname "$0")/lib/start_up.bash"

python3 - "$work" <<'PY'
import os, random, sys
work = sys.argv[1]
variants = {
    "pp": ['proc pp(int n) { outl("%s pp(int)") }', 'proc pp(args r; int n) { outl("%s pp(args,int)") }',
           'proc pp(any n) { outl("%s pp(any)") }'],
    "p2": ['proc p2(args r) { outl("%s p2(args)") }', 'proc p2(int n; args r) { outl("%s p2(int,args)") }',
           'proc p2(int n) { outl("%s p2(int)") }'],
    "p": ['proc p(int n) { outl("%s p(int)") }', 'proc p(any n) { outl("%s p(any)") }'],
}
for seed in range(80):
    rnd = random.Random(seed)
    folder = os.path.join(work, "s%d" % seed)
    os.makedirs(folder)
    n = rnd.randint(2, 7)
    needs = {i: [] for i in range(n)}
    for i in range(n):
        needs[i] = [j for j in range(i + 1, n) if rnd.random() < 0.45]
        rnd.shuffle(needs[i])
    defs = {i: [] for i in range(n)}
    repeat = rnd.random() < 0.15
    for name, texts in variants.items():
        for text in texts:
            if rnd.random() < 0.6:
                for owner in rnd.sample(range(n), 2 if repeat and rnd.random() < 0.3 else 1):
                    defs[owner].append((name, text))

    def seen_from(i):
        seen, open_files = set(), [i]
        while open_files:
            for j in needs[open_files.pop()]:
                if j not in seen:
                    seen.add(j)
                    open_files.append(j)
        return seen

    shown = {}
    for i in reversed(range(n)):
        seen = seen_from(i) | {i}
        lines = []
        if needs[i]:
            lines.append("need " + ", ".join('"f%d.zin"' % j for j in needs[i]) + ";")
        lines.append("bigtype T%d { int v };" % i)
        if rnd.random() < 0.08:
            lines.append("int shared;")
        lines += [text % ("f%d" % i) + ";" for _, text in defs[i]]
        if rnd.random() < 0.5:
            k = rnd.choice(sorted(seen))
            shown.setdefault(k, []).append(i)
            lines.append('proc sh(T%d t) { outl("f%d sh T%d ", t.type()) };' % (k, i, k))
        calls = ["%s(1)" % name for name in sorted({name for k in seen for name, _ in defs[k]})]
        for k in sorted(seen):
            calls.append("T%d t%d; outl(t%d.type())" % (k, k, k))
            if any(owner in seen for owner in shown.get(k, [])):
                calls.append("sh(t%d)" % k)
        lines.append("proc test%d { %s };" % (i, "; ".join(calls)))
        with open(os.path.join(folder, "f%d.zin" % i), "w") as f:
            f.write("\n".join(lines) + "\n")
    top = rnd.sample(range(n), rnd.randint(1, n))
    seen = set(top)
    for t in top:
        seen |= seen_from(t)
    main = ["need " + ", ".join('"f%d.zin"' % j for j in top) + ";"]
    main += ["test%d();" % i for i in sorted(seen)]
    main += ["%s(1);" % name for name in sorted({name for k in seen for name, _ in defs[k]})]
    with open(os.path.join(folder, "main.zel"), "w") as f:
        f.write("\n".join(main) + "\n")
PY

ran=0
for folder in "$work"/s*; do
  (cd "$folder" && "$zelno" main.zel > on.out 2>&1; echo "exit $?" >> on.out)
  (cd "$folder" && ZELNO_FAST_PATHS=off "$zelno" main.zel > off.out 2>&1; echo "exit $?" >> off.out)
  if ! cmp -s "$folder/on.out" "$folder/off.out"; then
    fail "$(basename "$folder"): the two ways differ"
    diff "$folder/off.out" "$folder/on.out" | head -10
  fi
  ran=$((ran + 1))
done
[ "$ran" = 80 ] || fail "$ran graphs ran, expected 80"

finish
