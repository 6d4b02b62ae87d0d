#!/usr/bin/env bash
# Builds the Debian package of Zone Remote and checks it with lintian:
#   scripts/package.sh    ->  build/package/zone-remote_VERSION_ARCH.deb
# The programs are built with Debian's hardening flags in a tree of their own
# (ZONE_REMOTE_PACKAGE_DIR picks another). As root it installs what it needs, as deps.sh does.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZONE_REMOTE_PACKAGE_DIR:-$root/build/package}"
"$root/scripts/deps.sh" lintian

cd "$root"
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_SKIP_INSTALL_RPATH=ON \
  -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON \
  -DZONE_REMOTE_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
# Only what the package holds; the tests are built by the test command.
cmake --build "$build" --target zone-remote zone-remote-headless amp-sim zone-remote-bridge \
  zr_package_files
rm -f "$build"/zone-remote_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(echo "$build"/zone-remote_*.deb)
lintian --fail-on error,warning "$deb"
echo "$deb"
