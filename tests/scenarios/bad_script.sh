#!/usr/bin/env bash
# A script the driver cannot run ends with status 2 and names the line on standard error.
#   bad_script.sh HEADLESS
set -u
errors=$(printf 'scene\n\n# a note\nbogus 1\nscene\n' | "$1" 2>&1 >/dev/null)
status=$?
expected='line 4: unknown command or bad argument: bogus 1'
if [[ $status -ne 2 || $errors != "$expected" ]]; then
  echo "status $status, standard error: $errors"
  exit 1
fi
errors=$(printf 'wait soon\n' | "$1" 2>&1 >/dev/null)
status=$?
[[ $status -eq 2 && $errors == 'line 1: not a number: soon' ]] || { echo "status $status: $errors"; exit 1; }
