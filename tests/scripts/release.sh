#!/usr/bin/env bash
# Every global is released on every return from main: in a sanitizer build
# the leak checker finds nothing after the usage text, a start-up error or
# a failed run (in other builds these runs only check the exit code).
source "$(dirname "$0")/lib/start_up.bash"

export ASAN_OPTIONS=detect_leaks=1
config $'n lib\n'
for words in "" "-v" "-n" "-x prog.zel" "-i missing prog.zel" "-v -o out.txt -n inc prog.zel a b"; do
  # shellcheck disable=SC2086
  run $words
  [ "$code" = 1 ] || fail "'$words': exit code $code, expected 1"
  if grep -q -e "LeakSanitizer" -e "AddressSanitizer" -e "runtime error" "$scene/err"; then
    fail "'$words': the sanitizer reported"
    head -20 "$scene/err"
  fi
done

finish
