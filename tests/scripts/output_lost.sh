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

# A file value written to a full device: every output member raises the
# error at the statement that wrote, padded and pout output and close
# included, and the program can go on after catching it.
cat > "$work/members.zel" <<'EOF'
file f("/dev/full");
error e;
f.out("a");
catch(e, {outl(e.line(), " ", e)});
f.outl("a", 1);
catch(e, {outl(e.line(), " ", e)});
f.sout(",", 1, 2);
catch(e, {outl(e.line(), " ", e)});
f.soutl(",", 1, 2);
catch(e, {outl(e.line(), " ", e)});
f.fout("+5", 1);
catch(e, {outl(e.line(), " ", e)});
f.foutl('.', "-5", 1);
catch(e, {outl(e.line(), " ", e)});
f.fsout("+3+3", ",", 1, 2);
catch(e, {outl(e.line(), " ", e)});
f.fsoutl("+3+3", ",", 1, 2);
catch(e, {outl(e.line(), " ", e)});
f.pout(list:(1, "x"));
catch(e, {outl(e.line(), " ", e)});
f.close();
outl("closed");
f.outl("last");
EOF
run members.zel
lost="Output file '/dev/full' cannot be written"
want=""
for member in 3:out 5:outl 7:sout 9:soutl 11:fout 13:foutl 15:fsout 17:fsoutl 19:pout; do
  want+="${member%%:*} Procedure 'file:${member#*:}': $lost"$'\n'
done
want+=$'closed\nSystem error in file \'members.zel\', line \'23\':\n'"  Procedure 'file:outl': $lost"$'\n'
expect "file members on /dev/full" 1 "$want"

# A type's own `out` runs only when what the member wrote before it went
# out: a piece lost before it ends the member first.
cat > "$work/own_out.zel" <<'EOF'
bigtype T { func out(str s) { outl("out ran"); s = "t" } };
T t;
file f("/dev/full");
error e;
f.out("a", t);
catch(e, {outl(e.line(), " ", e)});
f.outl(t, "b");
catch(e, {outl(e.line(), " ", e)});
EOF
run own_out.zel
expect "own out after a lost piece" 0 "5 Procedure 'file:out': $lost"$'\nout ran\n'"7 Procedure 'file:outl': $lost"$'\n'

# Output that arrives is no failure.
run p.zel
expect "p.zel" 0 $'hello\n'
[ -s "$scene/err" ] && fail "p.zel: standard error not empty"

finish
