#!/usr/bin/env bash
# Input from a file named with -i (no echo, CR LF read as LF), output to a
# file named with -o that exit closes complete, shell commands writing to
# the interpreter's own standard output, and the environment.
source "$(dirname "$0")/lib/start_up.bash"

cat > "$work/read.zel" <<'ZEL'
int a; int b; str line; str rest;
set_in_spc(" ", "\n");
bool all = in(a, b);
outl(all, " ", a + b);
inl(line);
outl("[", line, "]");
sin(",", a, b);
outl(a, " ", b);
set_in_spc();
in(rest);
outl("[", rest, "]");
outl(in(rest), " ", inl(line));
ZEL
printf '3 4\r\nline with CR LF\r\n5,6,last\nsecond\r\n' > "$work/data.txt"
run -i data.txt read.zel
expect "-i tokens and lines" 0 $'true 7\n[line with CR LF]\n5 6\n[last\nsecond\n]\nfalse false\n'

cat > "$work/leave.zel" <<'ZEL'
outl("written first");
system("echo from the shell");
throw("left pending");
exit(4);
outl("not reached");
ZEL
run -o out.txt leave.zel
expect "-o with exit: standard output" 4 $'from the shell\n'
printf 'written first\nSystem error in file \x27leave.zel\x27, line \x273\x27:\n  Unhandled exception of type \x27str\x27\n' > "$scene/want"
cmp -s "$scene/want" "$work/out.txt" || { fail "-o with exit: the output file"; cat "$work/out.txt"; }

cat > "$work/env.zel" <<'ZEL'
outl("[", get_env("ZELNO_TEST_VALUE"), "]");
ZEL
(cd "$work" && ZELNO_TEST_VALUE='a value' "$zelno" env.zel > "$scene/out" < /dev/null)
code=$?
expect "get_env" 0 $'[a value]\n'

finish
