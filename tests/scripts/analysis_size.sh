#!/usr/bin/env bash
# The analysis grows with the size of the program, not with its square: a
# chain of 800 files that each need the next, 40,000 procedures and a chain
# of 3,000 types that each inherit the one before, each analysed and run
# within a generous bound (a sanitizer build included).
source "$(dirname "$0")/lib/start_up.bash"

bound=120

# timed NAME FILE: runs the program file with the time bound; the run must
# end in time and print exactly what it should.
timed() {
  local start end
  start=$(date +%s)
  (cd "$work" && timeout $((bound * 2)) "$zelno" "$2" > "$scene/out" 2> "$scene/err" < /dev/null)
  code=$?
  end=$(date +%s)
  [ $((end - start)) -le "$bound" ] || fail "$1: took $((end - start)) s, more than $bound s"
  echo "$1: $((end - start)) s"
}

mkdir "$work/chain"
python3 - "$work/chain" <<'PY'
import sys
folder = sys.argv[1]
count = 800
for i in range(count):
    with open(f"{folder}/f{i}.zel", "w") as f:
        if i + 1 < count:
            f.write(f'need "f{i + 1}.zel";\n')
        f.write(f"proc p{i} {{ outl({i}) }};\n")
with open(f"{folder}/main.zel", "w") as f:
    f.write('need "f0.zel";\np0();\np799();\n')
PY
start=$(date +%s)
(cd "$work/chain" && timeout $((bound * 2)) "$zelno" main.zel > "$scene/out" 2> "$scene/err" < /dev/null)
code=$?
end=$(date +%s)
[ $((end - start)) -le "$bound" ] || fail "800 needed files: took $((end - start)) s, more than $bound s"
echo "800 needed files: $((end - start)) s"
expect "800 needed files" 0 $'0\n799\n'

python3 - "$work/procedures.zel" <<'PY'
import sys
with open(sys.argv[1], "w") as f:
    for i in range(40000):
        f.write(f"proc q{i}(int a) {{ outl(a + {i}) }};\n")
    f.write("q0(1);\nq39999(1);\n")
PY
timed "40000 procedures" procedures.zel
expect "40000 procedures" 0 $'1\n40000\n'

# Every instance holds the members of all 3,000 types, with their initial
# values, and its own copies of them.
python3 - "$work/types.zel" <<'PY'
import sys
with open(sys.argv[1], "w") as f:
    f.write("bigtype t1 { int a1(1) };\n")
    for i in range(2, 3001):
        f.write(f"bigtype t{i} (t{i - 1}) {{ int a{i}({i}) }};\n")
    f.write("t3000 x; t3000 y; x.a1 = 7; x.a2999 = 8;\n")
    f.write('outl(x.a1, " ", y.a1, " ", x.a1500, " ", x.a2999, " ", y.a2999, " ", y.a3000);\n')
    f.write('t1500 z; outl(z.a1, " ", z.a1500);\n')
PY
timed "3000 inherited types" types.zel
expect "3000 inherited types" 0 $'7 1 1500 8 2999 3000\n1 1500\n'

finish
