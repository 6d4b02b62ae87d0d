#!/usr/bin/env bash
# Installs the package into a clean Debian 12 root with apt-get, as a user would, then runs it
# there: every program answers --version, and the app (offscreen) reaches the packaged amp-sim
# on a loopback address, so its Depends bring every QML module it loads.
#   deb_in_debian.sh zone-remote_VERSION_ARCH.deb
# The root comes from debootstrap over the Debian mirror that apt uses here; a clean copy of it
# is kept under ZONE_REMOTE_DEBIAN_CACHE (default /var/cache/zone-remote) for the next run.
# Skips, saying why, when not root, where no private mount namespace can be made (a chroot, a
# container), when debootstrap cannot be installed or when the mirror cannot be reached.
set -euo pipefail
deb=$(realpath "$1")
suite=bookworm
address=127.0.161.1
version=$(dpkg-deb -f "$deb" Version)
skip() { echo "SKIPPED: $*"; exit 0; }

[[ $(id -u) -eq 0 ]] || skip "a Debian root needs root (chroot, mounts)"
# Its mounts and processes live in namespaces of their own, which a chroot whose / is no mount
# point, or a container without the rights, cannot make.
namespaces=(unshare --mount --propagation private --pid --fork)
why=$("${namespaces[@]}" true 2>&1) || skip "no private mount and process namespace here: $why"

# The first source of the suite itself, in either format apt reads.
mirror=$(
  {
    awk -v suite="$suite" '$1 == "deb" && $0 ~ " " suite " " { for (i = 2; i <= NF; i++)
           if ($i ~ "^https?://") { print $i; exit } }' /etc/apt/sources.list 2>/dev/null
    for f in /etc/apt/sources.list.d/*.sources; do
      [[ -f $f ]] || continue
      awk -v suite="$suite" 'BEGIN { RS = ""; FS = "\n" }
           { uri = ""; hit = 0
             for (i = 1; i <= NF; i++) {
               if ($i ~ /^URIs:/) { split($i, u, " "); uri = u[2] }
               if ($i ~ /^Suites:/ && (" " $i " ") ~ (" " suite " ")) hit = 1 }
             if (hit && uri != "") print uri }' "$f"
    done
  } | head -1
)
[[ -n $mirror ]] || skip "no apt source for $suite in /etc/apt/sources.list*"
root_dir=$(cd "$(dirname "$0")/../.." && pwd)
"$root_dir/scripts/deps.sh" debootstrap wget || skip "debootstrap and wget cannot be installed"
wget -q --spider --timeout=20 --tries=1 "$mirror/dists/$suite/Release" ||
  skip "no network to the Debian mirror $mirror"

cache=${ZONE_REMOTE_DEBIAN_CACHE:-/var/cache/zone-remote}
tarball=$cache/$suite-minbase.tar.gz
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/root
mkdir -p "$root"
start=$SECONDS
if [[ -f $tarball ]]; then
  tar -xzf "$tarball" -C "$root"
else
  debootstrap --variant=minbase "$suite" "$root" "$mirror" >"$work/debootstrap.log" 2>&1 || {
    tail -20 "$work/debootstrap.log"
    exit 1
  }
  chroot "$root" apt-get clean
  mkdir -p "$cache"
  tar -czf "$tarball.new" -C "$root" . && mv "$tarball.new" "$tarball"
fi
echo "clean $suite root ready in $((SECONDS - start)) s"
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" "$root/tmp/"

# A command run inside the root, as root with a plain environment.
cat >"$work/in_root" <<IN_ROOT
#!/bin/sh
exec chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
  DEBIAN_FRONTEND=noninteractive ZONE_REMOTE_LOOPBACK_ONLY=1 "\$@"
IN_ROOT
chmod +x "$work/in_root"

# Everything below runs in namespaces of its own: its mounts and every process it started end
# with it.
cat >"$work/inside.sh" <<INSIDE
set -euo pipefail
in_root=$work/in_root
mount -t proc proc "$root/proc"
mount --rbind /dev "$root/dev"
\$in_root apt-get update -qq
\$in_root sh -c 'cd /tmp && apt-get install -y -qq --no-install-recommends ./$(basename "$deb")' \
  >"$work/apt.log" 2>&1 || { tail -30 "$work/apt.log"; exit 1; }
for program in zone-remote zone-remote-headless amp-sim zone-remote-bridge; do
  got=\$(\$in_root "\$program" --version 2>&1) || true
  echo "\$got"
  [[ \$got == "\$program $version" ]] || { echo "\$program --version printed: \$got"; exit 1; }
done

\$in_root amp-sim --bind $address --log >"$work/sim.log" 2>&1 &
for _ in \$(seq 50); do (exec 3<>/dev/tcp/$address/8080) 2>/dev/null && break; sleep 0.1; done
\$in_root mkdir -p /root/.local/share/zone-remote
\$in_root mkdir -m 700 /tmp/run
\$in_root zone-remote-headless --store /root/.local/share/zone-remote/settings.db \
  --seed IP_CK=$address --seed mobile_phone_IP=$address </dev/null >/dev/null
\$in_root env QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software XDG_RUNTIME_DIR=/tmp/run \
  zone-remote --phone-address $address >"$work/app.log" 2>&1 &
app=\$!
for _ in \$(seq 150); do
  if grep -qx "$address: ?11" "$work/sim.log"; then
    echo "the packaged app reached amp-sim: $address: ?11"
    exit 0
  fi
  kill -0 \$app 2>/dev/null || break
  sleep 0.2
done
echo "amp-sim never saw the packaged app's zone query"
echo "--- app"; cat "$work/app.log"; echo "--- amp-sim"; cat "$work/sim.log"
exit 1
INSIDE
"${namespaces[@]}" bash "$work/inside.sh"
echo "installed and ran in a clean $suite root in $((SECONDS - start)) s"
