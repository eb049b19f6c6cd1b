#!/usr/bin/env bash
# Runs one program test: NAME.zel from its own folder, with the words of
# NAME.opts (if any) as interpreter options before it, the words of
# NAME.args (if any) after it and NAME.in (if any) as standard input.
# Standard output must equal NAME.out byte for byte and the exit code must
# equal NAME.code (0 when there is none).
set -u
zelno=$1
prog=$2
dir=$(dirname "$prog")
base=$(basename "$prog" .zel)
cd "$dir" || exit 2

opts=()
if [ -f "$base.opts" ]; then
  read -r -a opts < "$base.opts"
fi
args=()
if [ -f "$base.args" ]; then
  read -r -a args < "$base.args"
fi
input=/dev/null
[ -f "$base.in" ] && input="$base.in"
expected_code=0
[ -f "$base.code" ] && expected_code=$(tr -d ' \n' < "$base.code")

actual=$(mktemp)
trap 'rm -f "$actual"' EXIT
timeout 60 "$zelno" "${opts[@]}" "$base.zel" "${args[@]}" < "$input" > "$actual"
code=$?

status=0
if ! cmp -s "$actual" "$base.out"; then
  echo "output differs from $base.out:"
  diff -a "$base.out" "$actual" | head -40
  status=1
fi
if [ "$code" != "$expected_code" ]; then
  echo "exit code $code, expected $expected_code"
  status=1
fi
exit $status
