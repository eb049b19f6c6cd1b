#!/usr/bin/env bash
# When the run's own large thread cannot be made (a tight address-space
# limit), the run goes on in the calling thread with the recursion check
# sized from that thread's stack: runaway recursion ends in "Stack overflow"
# also with a small stack, never in a crash.
source "$(dirname "$0")/lib/start_up.bash"

# A sanitizer build needs far more address space than the limit allows.
if grep -q __asan_init "$zelno"; then
  echo "sanitizer build: skipped"
  exit 0
fi

printf 'proc r(int n) { r(n + 1) };\nr(1);\n' > "$work/runaway.zel"
printf 'outl("small");\n' > "$work/small.zel"
report=$'System error in file \'runaway.zel\', line \'1\':\n  Stack overflow\n'
for stack in 8192 512 256; do
  (cd "$work" && ulimit -v 262144 && ulimit -s $stack &&
   "$zelno" runaway.zel > "$scene/out" 2> "$scene/err" < /dev/null)
  code=$?
  expect "runaway recursion, stack $stack KiB" 1 "$report"
  (cd "$work" && ulimit -v 262144 && ulimit -s $stack &&
   "$zelno" small.zel > "$scene/out" 2> "$scene/err" < /dev/null)
  code=$?
  expect "a small program, stack $stack KiB" 0 $'small\n'
done

finish
