#!/usr/bin/env bash
# The installed programs, run by name from PATH with the source and build trees out of sight.
#   run_installed.sh WORK_DIR VERSION SOURCE_DIR BUILD_DIR
set -uo pipefail
work=$1 version=$2
address=127.0.160.1
fail() { echo "$*"; exit 1; }

for tree in "$3" "$4"; do
  [[ ! -e $tree || -z $(ls -A "$tree") ]] || fail "$tree is still visible"
done
for program in zone-remote zone-remote-headless amp-sim zone-remote-bridge; do
  [[ $(command -v "$program") == "$work/prefix/bin/$program" ]] || fail "$program is not the installed one"
done

# --version and --help answer without a display.
for program in zone-remote zone-remote-headless amp-sim zone-remote-bridge; do
  got=$("$program" --version 2>&1) || fail "$program --version failed: $got"
  [[ $got == "$program $version" ]] || fail "$program --version printed: $got"
  "$program" --help >"$work/help.txt" 2>&1 || fail "$program --help failed: $(cat "$work/help.txt")"
  grep -q '^Usage: ' "$work/help.txt" || fail "$program --help printed: $(cat "$work/help.txt")"
done

mkdir -p "$work/home" "$work/run"
chmod 700 "$work/run"
# Both programs die with this script, even when it is killed.
setpriv --pdeathsig KILL amp-sim --bind "$address" --log >"$work/sim.log" 2>&1 &
sim_pid=$!
app_pid=""
trap 'kill $app_pid $sim_pid 2>/dev/null; wait 2>/dev/null' EXIT
for _ in $(seq 50); do
  (exec 3<>"/dev/tcp/$address/8080") 2>/dev/null && break
  sleep 0.1
done

# The app keeps its store where Qt puts app data: the remembered address is seeded there.
data=$work/home/.local/share/zone-remote
mkdir -p "$data"
zone-remote-headless --store "$data/settings.db" --seed "IP_CK=$address" \
  --seed "mobile_phone_IP=$address" </dev/null >/dev/null || fail "seeding the store failed"

QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software setpriv --pdeathsig KILL \
  zone-remote --phone-address "$address" >"$work/app.log" 2>&1 &
app_pid=$!
for _ in $(seq 150); do
  if grep -qx "$address: ?11" "$work/sim.log"; then
    [[ -s $data/zone-remote.log ]] || fail "no debug log in $data"
    exit 0
  fi
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.2
done
echo "amp-sim never saw the installed app's zone query"
echo "--- app"; cat "$work/app.log"
echo "--- amp-sim"; cat "$work/sim.log"
exit 1
