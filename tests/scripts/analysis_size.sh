#!/usr/bin/env bash
# The analysis grows with the size of the program, not with its square: a
# chain of 800 files that each need the next, and 40,000 procedures, each
# analysed and run within a generous bound (a sanitizer build included).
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

finish
