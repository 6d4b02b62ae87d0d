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
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 50); do
  [[ -s $work/display ]] && break
  sleep 0.1
done
[[ -s $work/display ]] || skip "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(cat "$work/display")"
# Only the bus's own messages about resource limits, which a container refuses, are dropped.
dbus-run-session -- /usr/bin/python3 "$here/screen_reader_test.py" "$build" "$work" \
  2> >(grep -v 'Failed to set fd limit' >&2)
