#!/usr/bin/env bash
# A run that ends holding large values, links among them and a file still
# open for writing: the same output, exit code and file with fast paths on
# (the values are left to the end of the process) and off (every value is
# freed), after a normal end, an uncaught exception and a leftover `break`;
# and in a sanitizer build, no report of the leak checker.
source "$(dirname "$0")/lib/start_up.bash"

export ASAN_OPTIONS=detect_leaks=1
cat > "$work/hold.zel" <<'ZEL'
bigtype Node { int value; list kids };
hash h; set s; list l; graph g; Node root; int i; any r, a;
file f("written.txt");
f.outl("first line");
for(i, 1 .. 20000, { h[i] = i * i; s.ins(i % 977); l.Ins0(list:(i, "t")) });
for(i, 0 .. 299, { g.ins(i, i) });
for(i, 0 .. 299, { g.ins(i -> (i * 7) % 300, i) });
for(i, 1 .. 50, { Node n; n.value = i; root.kids.Ins0(n) });
r @ h[17];
l[3][0] @ l[0][0];
h[5] @ l[9][1];
a = l;
f.out("last line, no newline");
outl(h.size(), " ", s.size(), " ", l.size(), " ", r, " ", root.kids.size(), " ", h[5]);
ZEL
cp "$work/hold.zel" "$work/pending.zel"
echo 'throw("still pending");' >> "$work/pending.zel"
cp "$work/hold.zel" "$work/counted.zel"
echo 'break(2);' >> "$work/counted.zel"

for mode in on off; do
  for name in hold pending counted; do
    rm -f "$work/written.txt"
    (cd "$work" && ZELNO_FAST_PATHS=$mode "$zelno" $name.zel > "$scene/out" 2> "$scene/err" < /dev/null)
    code=$?
    cp "$scene/out" "$scene/out.$name.$mode"
    echo "$code" > "$scene/code.$name.$mode"
    printf 'first line\nlast line, no newline' > "$scene/want"
    cmp -s "$scene/want" "$work/written.txt" || fail "$name ($mode): the file written is not complete"
    if grep -q -e "LeakSanitizer" -e "AddressSanitizer" -e "runtime error" "$scene/err"; then
      fail "$name ($mode): the sanitizer reported"
      head -20 "$scene/err"
    fi
  done
done
for name in hold pending counted; do
  cmp -s "$scene/out.$name.on" "$scene/out.$name.off" || fail "$name: the output differs with fast paths off"
  cmp -s "$scene/code.$name.on" "$scene/code.$name.off" || fail "$name: the exit code differs with fast paths off"
done
grep -q "^20000 977 20000 289 50 t$" "$scene/out.hold.on" || fail "hold: unexpected output $(cat "$scene/out.hold.on")"
[ "$(cat "$scene/code.hold.on")" = 0 ] || fail "hold: exit code $(cat "$scene/code.hold.on")"
grep -q "Unhandled exception" "$scene/out.pending.on" || fail "pending: no report of the exception"
[ "$(cat "$scene/code.pending.on")" = 1 ] || fail "pending: exit code $(cat "$scene/code.pending.on")"
[ "$(cat "$scene/code.counted.on")" = 1 ] || fail "counted: exit code $(cat "$scene/code.counted.on")"
grep -q "without surrounding loop" "$scene/out.counted.on" || fail "counted: no report of the leftover count"

finish
