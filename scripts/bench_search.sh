#!/usr/bin/env bash
# Times a whole automatic search of an empty /24 (127.0.66.0/24) and the CPU its thread uses:
# (a) every host refusing at once, as on plain loopback; (b) every host silent, as absent hosts
# on a LAN: a private network namespace whose loopback drops SYNs to that /24's port 8080.
# Both run in private network namespaces as root; without root (a) runs on this machine's
# loopback and (b) is skipped, saying why.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release --target search_bench
bench=$PWD/build/release/bench/search_bench
export ZONE_REMOTE_LOOPBACK_ONLY=1

if [[ $(id -u) -ne 0 ]]; then
  "$bench" --benchmark_filter=Refusing
  echo "Silent hosts skipped: a private network namespace and nftables need root."
  exit 0
fi
scripts/deps.sh nftables

unshare -n sh -c 'ip link set lo up && exec "$1" --benchmark_filter=Refusing' sh "$bench"
# Loopback packets leave through the output hook: a SYN dropped there is never answered.
unshare -n sh -c '
  ip link set lo up &&
  nft -f - <<RULES &&
table ip zr_bench {
  chain out {
    type filter hook output priority 0;
    ip daddr 127.0.66.0/24 tcp dport 8080 tcp flags & (syn | ack) == syn drop
  }
}
RULES
  exec "$1" --benchmark_filter=Silent' sh "$bench"
echo "Described: about 26 s for the 257 silent hosts of a /24."
