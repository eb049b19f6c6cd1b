#!/usr/bin/env bash
# The program file itself: missing, a folder, unreadable, empty or only
# comments, and a file whose run succeeds or fails; each failure reported
# on the terminal stream with exit code 1.
source "$(dirname "$0")/lib/start_up.bash"

run missing.zel
expect "missing file" 1 $'Program file \'missing.zel\' does not exist\n'

# A folder exists but cannot be read as a program; the message ends with
# its line end, as every message does.
mkdir "$work/folder.zel"
run folder.zel
expect "folder" 1 $'File \'folder.zel\' cannot be opened\n'

# Whatever can be read from start to end holds a program: a FIFO with a
# writer, standard input, a process substitution.
mkfifo "$work/fifo.zel"
(printf 'outl("from a fifo");\n' > "$work/fifo.zel" &)
(cd "$work" && timeout 10 "$zelno" fifo.zel > "$scene/out" 2> "$scene/err" < /dev/null)
code=$?
expect "fifo" 0 $'from a fifo\n'
(cd "$work" && printf 'outl(argv(0));\n' | timeout 10 "$zelno" /dev/stdin > "$scene/out" 2> "$scene/err")
code=$?
expect "/dev/stdin" 0 $'/dev/stdin\n'
(cd "$work" && timeout 10 "$zelno" <(printf 'outl(6 * 7);\n') > "$scene/out" 2> "$scene/err" < /dev/null)
code=$?
expect "process substitution" 0 $'42\n'

# The program file named as output file, directly or through a link, in
# any output mode: refused before anything is written, the file intact.
printf 'outl("kept");\n' > "$work/self.zel"
ln -s self.zel "$work/self_link.zel"
for words in "-o self.zel" "-ob self.zel" "-O self.zel" "-Ob self.zel" "-o self_link.zel"; do
  run $words self.zel
  expect "$words self.zel" 1 "Output file '${words#* }' cannot be opened"$'\n'
  printf 'outl("kept");\n' | cmp -s - "$work/self.zel" || fail "$words self.zel: the program file changed"
done
run self.zel
expect "the program file afterwards" 0 $'kept\n'

if [ "$(id -u)" != 0 ]; then
  printf 'outl(1);\n' > "$work/locked.zel"
  chmod 000 "$work/locked.zel"
  run locked.zel
  expect "unreadable" 1 $'File \'locked.zel\' cannot be opened\n'
fi

: > "$work/empty.zel"
run empty.zel
expect "empty file" 1 $'Error during execution of file \'empty.zel\': Program is empty\n'

printf '# nothing but a comment\n' > "$work/comment.zel"
run comment.zel
expect "only a comment" 1 $'Error during execution of file \'comment.zel\': Program is empty\n'

# The program's arguments follow the program file; the output goes to the
# output file of the command line, error reports too.
printf 'outl("to the file");\n' > "$work/good.zel"
run -o out.txt good.zel a b
expect "-o out.txt" 0 ""
printf 'to the file\n' | cmp -s - "$work/out.txt" || fail "-o out.txt: the output file differs"

printf 'outl("x");\n1;\n' > "$work/bad.zel"
run -o out.txt bad.zel
expect "-o out.txt, failing" 1 ""
printf 'x\nSystem error in file '\''bad.zel'\'', line '\''2'\'':\n  Statement is not executable\n' |
  cmp -s - "$work/out.txt" || fail "-o out.txt, failing: the report is not in the output file"

finish
