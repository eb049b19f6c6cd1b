#!/usr/bin/env bash
# Operator chains far deeper than any program needs (a sign, a sum, a power,
# a negation and a member access repeated) are refused with a syntax error,
# never a crash; a long chain within the limit still runs.
source "$(dirname "$0")/lib/start_up.bash"

# chain NAME PROGRAM: writes the program, runs it and expects the refusal.
refused() {
  printf '%s\n' "$2" > "$work/$1.zel"
  (cd "$work" && timeout 120 "$zelno" "$1.zel" > "$scene/out" 2> "$scene/err" < /dev/null)
  code=$?
  expect "$1" 1 "Syntax error in file '$1.zel', line '1':"$'\n'"  Stack overflow"$'\n'
}

repeat() { python3 -c "import sys; sys.stdout.write(sys.argv[1] * int(sys.argv[2]))" "$1" "$2"; }

n=50000
refused signs "outl($(repeat - $n)1);"
refused sum "outl(1$(repeat +1 $n));"
refused power "outl(1$(repeat ^1 $n));"
refused negation "outl($(repeat ! $n)true);"
refused members "outl(\"a\"$(repeat .len\(\) $n));"

# A chain of a million terms is refused while it is parsed, long before its
# tree would stand: under an address-space limit far below what that tree
# needs, the refusal is still the same. (A sanitizer build needs far more
# address space than the limit allows.)
if ! grep -q __asan_init "$zelno"; then
  printf 'outl(1%s);\n' "$(repeat +1 1000000)" > "$work/million.zel"
  (cd "$work" && ulimit -v 262144 && timeout 120 "$zelno" million.zel > "$scene/out" 2> "$scene/err" < /dev/null)
  code=$?
  expect "a million terms" 1 "Syntax error in file 'million.zel', line '1':"$'\n'"  Stack overflow"$'\n'
fi

# Within the limit: a sum of a thousand terms and a thousand signs.
printf 'outl(1%s);\noutl(%s1);\n' "$(repeat +1 999)" "$(repeat - 1000)" > "$work/long.zel"
run long.zel
expect "long chains" 0 $'1000\n1\n'

finish
