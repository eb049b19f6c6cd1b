#!/usr/bin/env bash
# A chain of 20,000 files that each need the next is read and runs: each
# file's statements run where its `need` stands, so the deepest file's run
# first, and a routine and variables of the deepest file are used from the
# program file. One nested run per file would end in "Stack overflow" long
# before the end of such a chain, and passing each file's variables on by
# copying them at every link took minutes. A sanitizer build, many times
# slower, runs a chain of 1,500.
source "$(dirname "$0")/lib/start_up.bash"

count=20000
if grep -q __asan_init "$zelno"; then
  count=1500
fi
python3 - "$work" "$count" <<'PY'
import sys
folder, count = sys.argv[1], int(sys.argv[2])
for i in range(count):
    with open(f"{folder}/f{i}.zel", "w") as f:
        if i + 1 < count:
            f.write(f'need "f{i + 1}.zel";\n')
        else:
            f.write('proc deepest { outl("deepest") };\n')
        f.write(f"int v{i}; v{i} = {i}; outl({i});\n")
with open(f"{folder}/main.zel", "w") as f:
    f.write(f'need "f0.zel";\ndeepest();\noutl(v0 + v1 + v{count - 1});\n')
PY
run main.zel
expect "chain of $count files" 0 "$(seq $((count - 1)) -1 0)"$'\ndeepest\n'"$((count))"$'\n'

finish
