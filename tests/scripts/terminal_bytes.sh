#!/usr/bin/env bash
# The bytes that the terminal writes: as the program holds them on every
# console but one of code page 850, where program text (not pout text) is
# converted; pout text written to a pipe is read back by pin unchanged.
source "$(dirname "$0")/lib/start_up.bash"

# Bytes that a code page 850 console shows otherwise, and UTF-8 text.
printf 'str s = "\xe4\x80\xb0 \xe2\x80\x94 \xc2\xb0";\nlist l(s, 1, "\xc3\xa4");\npout(s, l);\n' > "$work/write.zel"
printf 'str s;\nlist l;\npin(s, l);\noutl(s.size(), " ", l.size());\npout(l);\noutl();\n' > "$work/read.zel"

# pout on the terminal, through a pipe into pin on the terminal input.
(cd "$work" && timeout 10 "$zelno" write.zel | timeout 10 "$zelno" -i /dev/stdin read.zel > "$scene/out" 2> "$scene/err")
code=$?
expect "pout | pin" 0 $'10 3\nl3ls10s\xe4\x80\xb0 \xe2\x80\x94 \xc2\xb0i1is2s\xc3\xa4\n'

# A code page 850 console converts the program's text, never its pout
# text nor the bytes that a message quotes. Such a locale is made for the
# test where the system can make one.
printf 'outl("\xe4\x80\xb0");\npout("\xe4");\noutl();\n' > "$work/cp850.zel"
printf 'int x = 1 \xe4 2;\n' > "$work/byte.zel"
report=$'Syntax error in file \'byte.zel\', line \'1\':\n  Unknown character \'\xe4\'\n'
# run_in LOCALE WORDS...: run with the locale LOCALE (from the test's own
# locales where it was made there).
run_in() {
  local locale=$1
  shift
  (cd "$work" && env LOCPATH="$scene/locales" LC_ALL="$locale" "$zelno" "$@" > "$scene/out" 2> "$scene/err" < /dev/null)
  code=$?
}
mkdir "$scene/locales"
if command -v localedef > /dev/null; then
  localedef -i en_US -f IBM850 "$scene/locales/en_US.IBM850" > /dev/null 2>&1
fi
if [ -d "$scene/locales/en_US.IBM850" ]; then
  run_in en_US.IBM850 cp850.zel
  expect "code page 850 console" 0 $'\x84EUR\xf8\ns1s\xe4\n'
  run_in en_US.IBM850 byte.zel
  expect "code page 850 console, a message" 1 "$report"
else
  echo "no code page 850 locale can be made here: that part skipped"
fi
# Any other locale leaves every byte alone.
run_in C.UTF-8 cp850.zel
expect "UTF-8 console" 0 $'\xe4\x80\xb0\ns1s\xe4\n'
run_in C.UTF-8 byte.zel
expect "UTF-8 console, a message" 1 "$report"

finish
