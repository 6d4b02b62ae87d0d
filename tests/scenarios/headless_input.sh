#!/usr/bin/env bash
# Options and script lines that the headless driver must survive or refuse before it writes
# anything to the store.
#   headless_input.sh HEADLESS
set -u
headless=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ZONE_REMOTE_LOOPBACK_ONLY=1
failures=0
loopback=(--phone-address 127.0.62.9)

# check NAME EXPECTED_STATUS EXPECTED_STDOUT STATUS STDOUT
check() {
  if [[ $4 -ne $2 || $5 != "$3" ]]; then
    echo "$1: status $4 (want $2), output: $5"
    failures=$((failures + 1))
  fi
}

printf 'store IP_CK\nstore min_bt11\n' >"$work/show.zr"
out=$("$headless" --seed IP_CK=127.0.62.1 "${loopback[@]}" --seed min_bt11=Den "$work/show.zr")
check "script after --seed" 0 '{"store":"IP_CK","value":"127.0.62.1"}
{"store":"min_bt11","value":"Den"}' $? "$out"

out=$(printf '\v\n\f\n\r\r\n\xc2\xa0\nscene\n' | "$headless" --seed IP_CK=127.0.62.1 "${loopback[@]}")
check "lines of spaces" 0 '{"scene":0}' $? "$out"

# Refused runs leave the store file as it was: absent.
printf 'store A\n' >"$work/a.zr"
refused=(
  "--seed A=1 --seed no-equals-sign $work/a.zr"
  "--seed A=1 --seed =1 $work/a.zr"
  "--seed A=1 $work/missing.zr"
  "--seed A=1 --fps 1e300 $work/a.zr"
  "--seed A=1 --time-scale 1e-300 $work/a.zr"
)
for args in "${refused[@]}"; do
  # shellcheck disable=SC2086
  "$headless" --store "$work/store.db" "${loopback[@]}" $args >/dev/null 2>&1
  status=$?
  [[ $status -ne 0 && ! -e $work/store.db ]] || {
    echo "$args: status $status, the store file was created"
    failures=$((failures + 1))
  }
  rm -f "$work/store.db"
done
errors=$("$headless" --seed A=1 "$work/missing.zr" 2>&1 >/dev/null)
check "missing script" 2 "cannot read script $work/missing.zr" $? "$errors"
# A damaged store is kept under a dated name and a fresh one is used; the run says so once.
for _ in $(seq 64); do printf 'not settings at all '; done >"$work/damaged.db"
cp "$work/damaged.db" "$work/original"
script=$'store IP_CK\nlog'
out=$("$headless" --store "$work/damaged.db" --seed IP_CK=127.0.62.1 "${loopback[@]}" <<<"$script")
status=$?
kept=$(ls "$work"/damaged.db.damaged-*)
notice="The settings were damaged (file is not a database) and have been started afresh; the old file is kept as $kept"
check "damaged store" 0 "{\"notice\":\"$notice\"}
{\"store\":\"IP_CK\",\"value\":\"127.0.62.1\"}
{\"log\":\"$notice\"}" $status "$(head -n 3 <<<"$out")"
cmp -s "$kept" "$work/original" || { echo "damaged store: the kept file differs"; failures=$((failures + 1)); }
out=$("$headless" --store "$work/damaged.db" "${loopback[@]}" <<<"$script")
check "fresh store" 0 '{"store":"IP_CK","value":"127.0.62.1"}' $? "$(head -n 1 <<<"$out")"
exit $((failures > 0))
