#!/usr/bin/env bash
# Runs one headless scenario against amp-sim and checks its output.
#   run_scenario.sh AMP_SIM HEADLESS SCENARIO.zr [EXTRA_HEADLESS_ARGS...]
# The scenario's "#! device ADDRESS [AMP_SIM_ARGS]" line says where amp-sim listens and its
# "#! headless ARGS" line how the app is started. Every
# line of SCENARIO.expect must appear in the headless output, in order; SCENARIO.wire, if
# present, must be exactly the lines amp-sim logged.
set -euo pipefail
amp_sim=$1 headless=$2 scenario=$3
shift 3
extra=("$@")
base=${scenario%.zr}
work=$(mktemp -d)
trap 'kill "$sim_pid" 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$work"' EXIT
export ZONE_REMOTE_LOOPBACK_ONLY=1

read -r address sim_args < <(sed -n 's/^#! device //p' "$scenario")
app_args=$(sed -n 's/^#! headless //p' "$scenario")
# Both programs die with this script (setpriv --pdeathsig), even when it is killed.
# shellcheck disable=SC2086
setpriv --pdeathsig KILL "$amp_sim" --bind "$address" $sim_args --log >"$work/sim.log" 2>&1 &
sim_pid=$!
for _ in $(seq 50); do
  (exec 3<>"/dev/tcp/$address/8080") 2>/dev/null && break
  sleep 0.1
done

# shellcheck disable=SC2086
setpriv --pdeathsig KILL "$headless" $app_args "${extra[@]}" "$scenario" >"$work/out.jsonl"

# Prints the first expected line that is missing (in order) from the actual lines.
in_order() {
  awk 'BEGIN { n = 0; i = 0 }
       NR == FNR { want[n++] = $0; next }
       i < n && $0 == want[i] { i++ }
       END { if (i < n) { print "missing: " want[i]; exit 1 } }' "$1" "$2"
}

status=0
if ! in_order "$base.expect" "$work/out.jsonl"; then
  echo "--- headless output"; cat "$work/out.jsonl"; status=1
fi
kill "$sim_pid"; wait "$sim_pid" || true
# The device must have received exactly these lines: nothing missing, nothing extra.
if [[ -f $base.wire ]] && ! diff -u "$base.wire" "$work/sim.log"; then
  echo "--- amp-sim log"; cat "$work/sim.log"; status=1
fi
exit $status
