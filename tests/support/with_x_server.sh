#!/usr/bin/env bash
# Runs a command against an X server of its own:
#   tests/support/with_x_server.sh COMMAND [ARG...]
# Exits with the command's status, or 77 (skipped), saying why, where Xvfb cannot start.
set -uo pipefail
command -v Xvfb >/dev/null || {
  echo "skipped: Xvfb is missing (scripts/deps.sh xvfb)"
  exit 77
}
work=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
# Runs side by side never meet: the display number is one no server on the machine holds (a
# network namespace of its own would otherwise let every run take :0, whose lock and socket files
# are shared), and the server does not reset when its first clients leave (a reset refuses a
# connection made at that moment).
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
[[ -n $started ]] || {
  echo "skipped: Xvfb did not start: $(cat "$work/xvfb.log")"
  exit 77
}
export DISPLAY=":$(cat "$work/display")"
"$@"
status=$?
if [[ $status -ne 0 ]]; then
  kill -0 "$xvfb" 2>/dev/null && echo "X server $DISPLAY still running" || echo "X server $DISPLAY had ended"
  cat "$work/xvfb.log"
fi
exit $status
