#!/usr/bin/env bash
# Builds Zone Remote and opens the app, connected to a substitute amplifier on 127.0.0.1:8080
# with a demo settings store. On a fresh Debian 12 machine, run it as root once to install
# what the build needs. Extra arguments go to zone-remote. ZONE_REMOTE_BUILD_DIR picks another
# build tree than build/release (it is configured with the release preset if it is new).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZONE_REMOTE_BUILD_DIR:-$root/build/release}"
demo="$build/demo"

# Without a display the app opens on a virtual one (Xvfb), installed here as deps.sh installs
# the rest; QT_QPA_PLATFORM=offscreen runs it without any window.
if [[ -z "${QT_QPA_PLATFORM:-}" && -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  "$root/scripts/deps.sh" xvfb xauth
  echo "No display: the app opens on a virtual display (xvfb-run)."
  exec xvfb-run -a bash "${BASH_SOURCE[0]}" "$@"
fi
"$root/scripts/deps.sh"

[[ -f $build/CMakeCache.txt ]] || cmake --preset release -S "$root" -B "$build" >/dev/null
cmake --build "$build" --target zone-remote amp-sim zone-remote-headless

# Every socket of this demo stays on loopback.
export ZONE_REMOTE_LOOPBACK_ONLY=1

mkdir -p "$demo"
"$build/headless/zone-remote-headless" --store "$demo/settings.db" \
  --seed IP_CK=127.0.0.1 --seed mobile_phone_IP=127.0.0.1 </dev/null >/dev/null

listening() { (exec 3<>/dev/tcp/127.0.0.1/8080) 2>/dev/null; }
if listening; then
  echo "Something already listens on 127.0.0.1:8080; the app connects to it."
else
  # amp-sim ends with this script, which becomes the app below: when the app ends, however it
  # ends.
  setpriv --pdeathsig TERM "$build/sim/amp-sim" --bind 127.0.0.1 --log >"$demo/amp-sim.log" 2>&1 &
  sim_pid=$!
  for _ in $(seq 50); do
    listening && break
    kill -0 "$sim_pid" 2>/dev/null || { cat "$demo/amp-sim.log" >&2; exit 1; }
    sleep 0.1
  done
  echo "amp-sim on 127.0.0.1:8080, received lines in $demo/amp-sim.log"
fi

exec "$build/ui/zone-remote" --store "$demo/settings.db" --phone-address 127.0.0.1 "$@"
