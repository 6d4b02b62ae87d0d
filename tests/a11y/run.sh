#!/usr/bin/env bash
# The screens through the real accessibility bus, as a screen reader reaches them: a private
# X server, a private D-Bus session with the AT-SPI bus in it, amp-sim on loopback and the app.
#   tests/a11y/run.sh BUILD_DIR
# Exits 77 (skipped), saying why, where the bus or the X server cannot start.
set -uo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
skip() {
  echo "accessibility test skipped: $*"
  exit 77
}
for tool in Xvfb dbus-run-session /usr/libexec/at-spi-bus-launcher; do
  command -v "$tool" >/dev/null || skip "$tool is missing (scripts/deps.sh xvfb at-spi2-core python3-pyatspi)"
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || skip "python3-pyatspi is missing"

export ZONE_REMOTE_LOOPBACK_ONLY=1
work=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
# Each run's X server and accessibility bus are its own, so runs side by side never meet: the
# display number is one no server on the machine holds (a network namespace of its own would
# otherwise let every run take :0, whose lock and socket files are shared), the bus's socket lives
# under this run's home and runtime folder, and the server does not reset when its first clients
# leave (a reset refuses the app's connection made at that moment).
export HOME=$work XDG_RUNTIME_DIR=$work/runtime
mkdir -m 0700 "$XDG_RUNTIME_DIR"
start_x() {
  : >"$work/display"
  Xvfb ":$1" -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
    3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb=$!
  for _ in $(seq 200); do
    [[ -s $work/display ]] && return 0
    kill -0 "$xvfb" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}
started=
for display in $(shuf -i 100-999 -n 20); do
  [[ -e /tmp/.X$display-lock ]] && continue
  start_x "$display" && started=1 && break
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
done
[[ -n $started ]] || skip "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(cat "$work/display")"
# Only the bus's own messages about resource limits, which a container refuses, are dropped.
dbus-run-session -- /usr/bin/python3 "$here/screen_reader_test.py" "$build" "$work" \
  2> >(grep -v 'Failed to set fd limit' >&2)
status=$?
if [[ $status -ne 0 ]]; then
  kill -0 "$xvfb" 2>/dev/null && echo "X server $DISPLAY still running" || echo "X server $DISPLAY had ended"
  cat "$work/xvfb.log"
fi
exit $status
