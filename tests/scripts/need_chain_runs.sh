#!/usr/bin/env bash
# A chain of 6,000 files that each need the next is read and runs: each
# file's statements run where its `need` stands, so the deepest file's run
# first, and a routine of the deepest file is called from the program file.
# One nested run per file would end in "Stack overflow" long before the
# end of such a chain. A sanitizer build, many times slower, runs a chain
# of 1,500.
source "$(dirname "$0")/lib/start_up.bash"

count=6000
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
        f.write(f"outl({i});\n")
with open(f"{folder}/main.zel", "w") as f:
    f.write('need "f0.zel";\ndeepest();\n')
PY
run main.zel
expect "chain of $count files" 0 "$(seq $((count - 1)) -1 0)"$'\ndeepest\n'

finish
