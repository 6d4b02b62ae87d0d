#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset dev
cmake --build --preset dev
ctest --preset dev

# The fuzz targets, a fixed number of runs each from their seeds.
scripts/fuzz.sh --check

# The Debian package: built, checked by lintian, then installed into a clean Debian 12 root and
# run there (that step skips, saying why, without root or without the Debian mirror).
if [[ $(id -u) -eq 0 ]] || command -v lintian >/dev/null; then
  scripts/package.sh
  tests/install/deb_in_debian.sh build/package/zone-remote_*.deb
else
  echo "Package stage skipped: lintian is missing (run this once as root to install it)."
fi
