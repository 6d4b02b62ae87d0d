#!/usr/bin/env bash
# Installs the Debian 12 packages the build needs, and any named as arguments, when they are
# missing. As root it installs them; otherwise it prints the apt-get line to run and fails.
set -euo pipefail

packages=(
  build-essential cmake ninja-build lld pkgconf iproute2 nftables
  libasio-dev libsqlite3-dev libcli11-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-declarative-dev qt6-sensors-dev libqt6svg6 libegl-dev
  qml6-module-qtquick qml6-module-qtqml qml6-module-qtqml-workerscript
  qml6-module-qtquick-window qml6-module-qtquick-layouts qml6-module-qttest
  qml6-module-qtsensors
  fonts-wqy-microhei libxtst-dev
  librsvg2-bin desktop-file-utils appstream man-db
  libmosquitto-dev mosquitto mosquitto-clients
)
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

line="apt-get install -y --no-install-recommends ${missing[*]}"
if [[ $(id -u) -ne 0 ]]; then
  echo "Missing packages. Run as root:" >&2
  echo "  apt-get update && $line" >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
# shellcheck disable=SC2086
$line -qq
