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

# A good input file leaves the run to go on.
printf 'data\n' > "$work/in.txt"
run -i in.txt prog.zel
expect_run_of "-i in.txt" prog.zel

finish
