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
for tool in dbus-run-session /usr/libexec/at-spi-bus-launcher; do
  command -v "$tool" >/dev/null || skip "$tool is missing (scripts/deps.sh xvfb at-spi2-core python3-pyatspi)"
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || skip "python3-pyatspi is missing"

export ZONE_REMOTE_LOOPBACK_ONLY=1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The bus's socket lives under this run's home and runtime folder, so runs side by side never meet.
export HOME=$work XDG_RUNTIME_DIR=$work/runtime
mkdir -m 0700 "$XDG_RUNTIME_DIR"
# Only the bus's own messages about resource limits, which a container refuses, are dropped.
"$here/../support/with_x_server.sh" \
  dbus-run-session -- /usr/bin/python3 "$here/screen_reader_test.py" "$build" "$work" \
  2> >(grep -v 'Failed to set fd limit' >&2)
