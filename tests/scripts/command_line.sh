#!/usr/bin/env bash
# The command line of the interpreter, run on a copy of the real binary.
source "$(dirname "$0")/lib/start_up.bash"

run
expect "no words" 1 "$usage"

# -v without a program file: the usage text, with the banner once.
run -v
expect "-v alone" 1 "$usage"

for option in n i ib o ob O Ob a; do
  run -$option
  expect "-$option alone" 1 "${banner}Program option '-$option' is incomplete"$'\n'
done

run -a 9x prog.zel
expect "-a 9x" 1 "${banner}Program option '-a': '9x' is no feasible name for application"$'\n'

for word in - -x -vv --; do
  run -v "$word" prog.zel
  expect "unknown option $word" 1 "${banner}Unknown program option '$word'"$'\n\n'"Feasible options:"$'\n'"${options_with_dash}"
done

# Options after the program file belong to the program.
run prog.zel -v -x -n
expect_run_of "prog -v -x -n" prog.zel
grep -q "Zelno interpreter" "$scene/out" && fail "prog -v: the banner was written"

# A value-taking option takes the next word whatever it is.
run -o -v prog.zel
expect "-o -v prog" 1 ""
[ -f "$work/-v" ] || fail "-o -v prog: no output file named -v"
code=1 expect_run_of "-o -v prog" prog.zel "$work/-v"

# The later output option sets append back to false.
printf 'OLD\n' > "$work/out2"
run -O out -o out2 prog.zel
expect "-O out -o out2" 1 ""
grep -q OLD "$work/out2" && fail "-O out -o out2: out2 was appended to"
[ -e "$work/out" ] && fail "-O out -o out2: out was created"
rm -f "$work/out2"

# With -v and an output file the banner is the first text in the file.
run -v -o out.txt prog.zel
expect "-v -o out.txt" 1 ""
head -c ${#banner} "$work/out.txt" > "$scene/head"
printf '%s' "$banner" | cmp -s - "$scene/head" || fail "-v -o out.txt: the file does not begin with the banner"
code=1 expect_run_of "-v -o out.txt" prog.zel "$work/out.txt"

# -O appends to what is there.
printf 'before\n' > "$work/log"
run -O log prog.zel
head -n 1 "$work/log" | grep -qx before || fail "-O log: the old text is gone"
code=1 expect_run_of "-O log" prog.zel "$work/log"

# The example program runs.
cp "$(dirname "$0")/../../examples/hello.zel" "$work/hello.zel"
run hello.zel
expect "hello.zel" 0 $'Hello, world\n'

finish
