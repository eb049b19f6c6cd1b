#!/usr/bin/env bash
# Under a small address-space limit a value that outgrows it is refused
# when storage runs out: the partial value is freed first, so that the
# catch runs, storage of every size is there again for the statements after
# it, and the program ends normally. Uncaught, the refusal is reported at
# its statement.
source "$(dirname "$0")/lib/start_up.bash"

# A sanitizer build needs far more address space than the limit allows.
if grep -q __asan_init "$zelno"; then
  echo "sanitizer build: skipped"
  exit 0
fi

limit=409600  # KiB

# run_limited FILE: runs the program under the limit, like run.
run_limited() {
  (cd "$work" && ulimit -v $limit && "$zelno" "$1" > "$scene/out" 2> "$scene/err" < /dev/null)
  code=$?
}

# After each refusal: a text, a list and a long text, which need storage of
# other sizes than the refused value held.
cat > "$work/caught.zel" <<'ZEL'
error e;
list l = list:(1, 2);
l = list:(10 ^ 8 ** 1);
catch(e, {outl(e)});
outl(l);
outl(count(1 .. 10 ^ 7));
catch(e, {outl(e)});
str s = "after";
list m = list:(100000 ** s);
outl(s, " ", m.size(), " ", count(1 .. 100000));
str t = "x";
int i;
for(i, 1 .. 22, {t += t});
outl(t.size());
ZEL
run_limited caught.zel
expect "refused, caught, and the program goes on" 0 \
  $'Operator \'**\': Storage for 100000000 elements not available\n(1,2)\nOperator \'..\': Storage for 10000000 elements not available\nafter 100000 100000\n4194304\n'

printf 'list l = list:(10 ^ 8 ** 1);\noutl("not reached");\n' > "$work/uncaught.zel"
run_limited uncaught.zel
expect "refused and not caught" 1 \
  $'System error in file \'uncaught.zel\', line \'1\':\n  Operator \'**\': Storage for 100000000 elements not available\n'

finish
