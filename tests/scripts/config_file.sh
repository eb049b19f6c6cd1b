#!/usr/bin/env bash
# The configuration file zelno.sys beside a copy of the interpreter.
source "$(dirname "$0")/lib/start_up.bash"

config $'n lib\n\nv\nx 1\n'
run prog.zel
expect "unknown key on line 4" 1 "${banner}File 'zelno.sys', line '4': Unknown program option 'x'"$'\n\n'"Feasible options:"$'\n'"${option_lines}"

# The same file without its last line sets the version flag.
config $'n lib\n\nv\n'
run prog.zel
head -c ${#banner} "$scene/out" > "$scene/head"
printf '%s' "$banner" | cmp -s - "$scene/head" || fail "v in zelno.sys: no banner before the run"
expect_run_of "v in zelno.sys" prog.zel

# A line that begins with a blank has the empty key.
config $' n lib\n'
run prog.zel
expect "leading blank" 1 "${banner}File 'zelno.sys', line '1': Unknown program option ''"$'\n\n'"Feasible options:"$'\n'"${option_lines}"

# "n" alone is an include directory with an empty name, no error.
config $'n\n'
run prog.zel
expect_run_of "n alone" prog.zel

config $'a 9x\n'
run prog.zel
expect "a 9x" 1 "${banner}File 'zelno.sys', line '1': '9x' is no feasible name for application"$'\n'

config $'\n\nv 1\n'
run prog.zel
expect "v with a value" 1 "${banner}File 'zelno.sys', line '3': Expect no value for program option 'v'"$'\n'

# Errors of the file come before the command line is read.
config $'q\n'
run -x
expect "file before command line" 1 "${banner}File 'zelno.sys', line '1': Unknown program option 'q'"$'\n\n'"Feasible options:"$'\n'"${option_lines}"

# The command line's value wins over the file's.
config $'o first\n'
run -o second prog.zel
expect "o first, -o second" 1 ""
[ -e "$work/first" ] && fail "o first, -o second: first was written"
code=1 expect_run_of "o first, -o second" prog.zel "$work/second"
rm -f "$work/second"

if [ "$(id -u)" != 0 ]; then
  config $'v\n'
  chmod 000 "$scene/bin/zelno.sys"
  run prog.zel
  expect "unreadable zelno.sys" 1 "${banner}File '$scene/bin/zelno.sys' cannot be opened"$'\n'
  chmod 644 "$scene/bin/zelno.sys"
fi

# Started under a bare name found through PATH, the interpreter reads the
# zelno.sys beside itself, never one in the current directory.
config $'bad 1\n'
printf 'v\n' > "$work/zelno.sys"
(cd "$work" && PATH="$scene/bin:$PATH" zelno > "$scene/out" 2>&1 < /dev/null)
code=$?
expect "bare name: the file beside the binary" 1 "${banner}File 'zelno.sys', line '1': Unknown program option 'bad'"$'\n\n'"Feasible options:"$'\n'"${option_lines}"
config
printf 'bad 1\n' > "$work/zelno.sys"
(cd "$work" && PATH="$scene/bin:$PATH" zelno > "$scene/out" 2>&1 < /dev/null)
code=$?
expect "bare name: no file in the current directory" 1 "$usage"
rm -f "$work/zelno.sys"

finish
