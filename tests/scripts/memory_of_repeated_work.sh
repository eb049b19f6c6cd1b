#!/usr/bin/env bash
# Work that fills and empties the same structures over and over needs no
# more memory than one round of it: a list of ints and a hash of str keys
# built and dropped twenty times peak about where two rounds peak. And a
# list of short texts costs about what a list of ints costs, not a block
# of the text class's growth rule for every text.
source "$(dirname "$0")/lib/start_up.bash"

# A sanitizer build keeps what is freed out of use for a while on purpose:
# there it must be reused at once for the peaks to compare.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=0"

program() {
  cat > "$work/rounds$1.zel" <<ZEL
list l; int r, i; hash h; str k;
for(r, 1 .. $1, { l = list:(); for(i, 1 .. 100000, { l.Ins0(i) }) });
for(r, 1 .. $1, { h = hash:(); for(i, 1 .. 20000, { k = ""; k.out("key", i, "abcdefgh"); h[k] = i }) });
outl(l.size(), " ", h.size());
ZEL
}

# peak NAME: the peak resident memory of a run in KB and its exit code;
# its output goes to $scene/out.
peak() {
  python3 - "$zelno" "$work/$1.zel" "$scene/out" <<'PY'
import os, subprocess, sys
with open(sys.argv[3], "w") as out:
    child = subprocess.Popen([sys.argv[1], sys.argv[2]], stdout=out, stderr=subprocess.STDOUT)
    _, status, usage = os.wait4(child.pid, 0)
print(usage.ru_maxrss, os.waitstatus_to_exitcode(status))
PY
}

program 2
program 20
read -r two code < <(peak rounds2)
expect "two rounds" 0 $'100000 20000\n'
read -r twenty code < <(peak rounds20)
expect "twenty rounds" 0 $'100000 20000\n'
echo "peak: two rounds $two KB, twenty rounds $twenty KB"
[ "$twenty" -le $((two * 3 / 2 + 8192)) ] || fail "twenty rounds peak at $twenty KB against $two KB for two"

cat > "$work/ints.zel" <<'ZEL'
list l; int i; for(i, 1 .. 300000, { l.Ins0(i) }); outl(l.size());
ZEL
cat > "$work/texts.zel" <<'ZEL'
list l; int i; str t; for(i, 1 .. 300000, { t = ""; t.out("word", i, "xyz"); l.Ins0(t) }); outl(l.size());
ZEL
read -r ints code < <(peak ints)
expect "a list of ints" 0 $'300000\n'
read -r texts code < <(peak texts)
expect "a list of texts" 0 $'300000\n'
echo "peak: 300,000 ints $ints KB, 300,000 texts $texts KB"
[ "$texts" -le $((ints * 3)) ] || fail "a list of short texts peaks at $texts KB against $ints KB for ints"

finish
