#!/usr/bin/env bash
# The README's run command opens the app connected to amp-sim: the simulator's log shows the
# app's first zone query arriving.
#   run_command_test.sh SOURCE_DIR BUILD_DIR
set -u
source_dir=$1 build_dir=$2
log="$build_dir/demo/amp-sim.log"
rm -f "$log"
export ZONE_REMOTE_BUILD_DIR=$build_dir QT_QPA_PLATFORM=offscreen ZONE_REMOTE_LOOPBACK_ONLY=1
setsid bash "$source_dir/scripts/run.sh" >"$build_dir/run_command_test.out" 2>&1 &
group=$!
trap 'kill -TERM -- -"$group" 2>/dev/null; wait "$group" 2>/dev/null' EXIT
for _ in $(seq 300); do
  grep -qx '127.0.0.1: ?11' "$log" 2>/dev/null && exit 0
  kill -0 "$group" 2>/dev/null || break
  sleep 0.2
done
echo "amp-sim never saw the app's zone query"
cat "$build_dir/run_command_test.out" "$log" 2>/dev/null
exit 1
