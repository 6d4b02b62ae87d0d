#!/usr/bin/env bash
# Measures Zone Remote as a user runs it and prints the table of the README's performance
# section:  scripts/bench.sh [--window SECONDS] [--runs N] [--presses N]
# Idle CPU and memory of the app in a window (a private Xvfb) and offscreen, of headless and of
# amp-sim; press and call to wire; launch to the first zone query; CPU per unchanged status line
# at 10, 100 and 1,000 lines/s; the protocol's throughput;
# the quick scan of a silent /24 beside nmap's connect scan of it; each beside its floor from the
# same run. Then zone-remote-bridge between Debian's broker and amp-sim: a command from
# mosquitto_pub to the wire, a change made elsewhere to its state topic, the bridge's idle CPU
# and RSS. Every socket stays on loopback: as root the run gets a private network namespace
# (and xvfb, xauth, and for the scan nftables and nmap, are installed when missing). Last the
# link table: from a device's loss (close, reset, vanish, stopped reading) to `lost`, and from
# its return to `up`; the vanish and stopped-reading rows need root for a network of their own.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${ZONE_REMOTE_BUILD_DIR:-$PWD/build/release}"

if [[ $(id -u) -eq 0 ]]; then
  scripts/deps.sh xvfb xauth nftables nmap
else
  scripts/deps.sh xvfb xauth
fi
[[ -f $build/CMakeCache.txt ]] || cmake --preset release -B "$build" >/dev/null
cmake --build "$build" --parallel 4 --target system_bench bare_quick_window pipe_relay bare_reader protocol_bench \
  quick_scan_bench zone-remote zone-remote-headless amp-sim bridge_bench zone-remote-bridge \
  link_state_bench >/dev/null
export ZONE_REMOTE_LOOPBACK_ONLY=1

measure() {
  local build=$1
  shift
  local display=90
  while [[ -e /tmp/.X11-unix/X$display || -e /tmp/.X$display-lock ]]; do
    display=$((display + 1))
  done
  Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  # Global: the trap runs after this function has returned.
  xvfb=$!
  trap 'kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true' EXIT
  for _ in $(seq 100); do
    [[ -e /tmp/.X11-unix/X$display ]] && break
    sleep 0.1
  done
  DISPLAY=":$display" "$build/bench/system_bench" --build "$build" "$@"
}

if [[ $(id -u) -eq 0 ]]; then
  export -f measure
  unshare -n bash -c 'ip link set lo up && measure "$@"' bash "$build" "$@"
else
  measure "$build" "$@"
fi
# Its own network namespace as root, like the run above.
"$build/bench/bridge_bench" --bridge "$build/bridge/zone-remote-bridge"

echo
# It makes its own network namespace where it may; the rows it cannot run say why.
"$build/bench/link_state_bench"
