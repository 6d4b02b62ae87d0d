#!/usr/bin/env bash
# A store the headless driver cannot open ends it with status 1, the file and the reason on
# standard error, before any script line runs.
#   unopenable_store.sh HEADLESS
set -u
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/settings.db"
errors=$(printf 'scene\n' | "$1" --store "$dir/settings.db" 2>&1 >/dev/null)
status=$?
expected="settings store $dir/settings.db: unable to open database file (Is a directory)"
if [[ $status -ne 1 || $errors != "$expected" ]]; then
  echo "status $status, standard error: $errors"
  exit 1
fi
