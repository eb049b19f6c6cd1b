# Shared by the start-up scripts: a copy of the interpreter in a temporary
# folder (bin/zelno, where a zelno.sys may be placed beside it), a working
# folder to run it from, the fixed texts of the start-up, and checks.
set -u

if [ $# -lt 1 ]; then
  echo "usage: $0 <path of zelno>" >&2
  exit 2
fi

scene=$(mktemp -d)
trap 'chmod -R u+rwx "$scene" 2>/dev/null; rm -rf "$scene"' EXIT
mkdir "$scene/bin" "$scene/work"
cp "$1" "$scene/bin/zelno"
zelno="$scene/bin/zelno"
work="$scene/work"
failures=0

banner=$'Zelno interpreter, version 1.100.\nA small general-purpose language with exact numbers.\nFree software, provided without any warranty.\n\n'
option_lines=$'v (output of program version)\nn <include directory>\ni <input file>\nib <binary input file>\no <output file>\nob <binary output file>\nO <output file (with append)>\nOb <binary output file (with append)>\na <application>\n'
options_with_dash=$(printf '%s' "$option_lines" | sed 's/^/-/'; printf x)
options_with_dash=${options_with_dash%x}
usage="${banner}Program file for Zelno not defined"$'\n\n'"Usage: zelno [<Opt. 1>..<Opt. m>] <program file> [<Arg. 1>..<Arg. n>]"$'\n'"Options:"$'\n'"${options_with_dash}"

# The configuration file beside the interpreter; no argument removes it.
config() {
  if [ $# -eq 0 ]; then
    rm -f "$scene/bin/zelno.sys"
  else
    printf '%s' "$1" > "$scene/bin/zelno.sys"
  fi
}

# run WORDS...: runs the interpreter from the working folder; leaves the
# exit code in $code and standard output in $scene/out.
run() {
  (cd "$work" && "$zelno" "$@" > "$scene/out" 2> "$scene/err" < /dev/null)
  code=$?
}

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# expect NAME CODE TEXT: the last run ended with CODE and printed exactly
# TEXT on standard output.
expect() {
  local name=$1 want_code=$2 want_out=$3
  printf '%s' "$want_out" > "$scene/want"
  if ! cmp -s "$scene/want" "$scene/out"; then
    fail "$name: standard output differs"
    diff "$scene/want" "$scene/out" | head -20
  fi
  [ "$code" = "$want_code" ] || fail "$name: exit code $code, expected $want_code"
}

# The last run tried to run the program file NAME: it failed (the program
# run reports its own failure and names the file) after start-up accepted
# every option.
expect_run_of() {
  local name=$1 file=$2 where=${3:-$scene/out}
  [ "$code" = 1 ] || fail "$name: exit code $code, expected 1"
  grep -q "'$file'" "$where" || fail "$name: no report about '$file' in $(basename "$where")"
  if grep -q -e "Unknown program option" -e "Program option" -e "File 'zelno.sys'" "$scene/out"; then
    fail "$name: start-up reported an error"
  fi
}

finish() {
  if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed"
    exit 1
  fi
  echo "all checks passed"
  exit 0
}
