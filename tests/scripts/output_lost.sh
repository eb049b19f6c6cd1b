#!/usr/bin/env bash
# Output that cannot be written (a full device) is not lost without a word:
# the run ends with a message on standard error and exit code 1, also when
# the program ends itself with exit(0).
source "$(dirname "$0")/lib/start_up.bash"

[ -w /dev/full ] || { echo "no /dev/full here: skipped"; exit 0; }

printf 'outl("hello");\n' > "$work/p.zel"
printf 'outl("hello");\nexit(0);\n' > "$work/e.zel"

# expect_lost NAME WHAT: the last run failed with exit code 1 and said on
# standard error that WHAT cannot be written.
expect_lost() {
  [ "$code" = 1 ] || fail "$1: exit code $code, expected 1"
  grep -qx "$2 cannot be written" "$scene/err" || { fail "$1: no message on standard error"; cat "$scene/err"; }
}

for program in p.zel e.zel; do
  run -o /dev/full $program
  expect_lost "-o /dev/full $program" "Output file '/dev/full'"
  (cd "$work" && "$zelno" $program > /dev/full 2> "$scene/err" < /dev/null)
  code=$?
  expect_lost "$program > /dev/full" "Standard output"
done

# Output that arrives is no failure.
run p.zel
expect "p.zel" 0 $'hello\n'
[ -s "$scene/err" ] && fail "p.zel: standard error not empty"

finish
