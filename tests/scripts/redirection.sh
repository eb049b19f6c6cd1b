#!/usr/bin/env bash
# Failed redirections of the terminal print their messages without the
# banner and end the run with exit code 1.
source "$(dirname "$0")/lib/start_up.bash"

for option in -i -ib; do
  run -v $option missing.txt prog.zel
  expect "$option missing" 1 $'Input file \'missing.txt\' does not exist\n'
done

mkdir "$work/folder"
run -v -i folder prog.zel
expect "-i folder" 1 $'Input file \'folder\' does not exist\n'

for option in -o -ob -O -Ob; do
  run -v $option no/out.txt prog.zel
  expect "$option no/out.txt" 1 $'Output file \'no/out.txt\' cannot be opened\n'
done

if [ "$(id -u)" != 0 ]; then
  printf 'x' > "$work/locked"
  chmod 000 "$work/locked"
  run -v -i locked prog.zel
  expect "-i unreadable" 1 $'Input file \'locked\' cannot be opened\n'
fi

# The input file named as output file, directly or through a link, in any
# output mode: refused before it is truncated.
printf 'data\n' > "$work/both.txt"
ln -s both.txt "$work/both_link.txt"
for words in "-o both.txt" "-ob both.txt" "-O both.txt" "-Ob both.txt" "-o both_link.txt"; do
  run -i both.txt $words prog.zel
  expect "-i both.txt $words" 1 "Output file '${words#* }' cannot be opened"$'\n'
  printf 'data\n' | cmp -s - "$work/both.txt" || fail "-i both.txt $words: the input file changed"
done

# Any readable file that is no folder is an input file: a pipe through
# /dev/stdin, a FIFO, a device. Its input is not echoed, so the program is
# a quiet filter.
printf 'str line;\nwhile({inl(line)}, {outl("<", line, ">")});\n' > "$work/filter.zel"
for option in -i -ib; do
  (cd "$work" && printf 'one\ntwo\n' | timeout 10 "$zelno" $option /dev/stdin filter.zel > "$scene/out" 2> "$scene/err")
  code=$?
  expect "$option /dev/stdin" 0 $'<one>\n<two>\n'
done
mkfifo "$work/fifo"
(printf 'three\n' > "$work/fifo" &)
(cd "$work" && timeout 10 "$zelno" -i fifo filter.zel > "$scene/out" 2> "$scene/err" < /dev/null)
code=$?
expect "-i fifo" 0 $'<three>\n'
run -i /dev/null filter.zel
expect "-i /dev/null" 0 ""

# A good input file leaves the run to go on.
printf 'data\n' > "$work/in.txt"
run -i in.txt prog.zel
expect_run_of "-i in.txt" prog.zel

finish
