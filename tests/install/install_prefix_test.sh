#!/usr/bin/env bash
# Installs the build into a fresh prefix and runs what was installed, with the source and build
# trees hidden: the installed zone-remote (offscreen) reaches the installed amp-sim, whose log
# shows the app's first zone query.
#   install_prefix_test.sh SOURCE_DIR BUILD_DIR VERSION DESKTOP_ID
# Exits 77 (skipped) where no mount namespace can be made to hide the trees.
set -euo pipefail
source_dir=$(realpath "$1") build_dir=$(realpath "$2") version=$3 id=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
case $work/ in
  "$source_dir"/* | "$build_dir"/*) echo "temporary folder $work lies in a tree to hide"; exit 1 ;;
esac
prefix=$work/prefix
cmake --install "$build_dir" --prefix "$prefix" >"$work/install.log"

# Exactly these files, nothing left out and nothing from elsewhere.
(cd "$prefix" && find . -type f | sort) >"$work/files"
diff -u - "$work/files" <<FILES
./bin/amp-sim
./bin/zone-remote
./bin/zone-remote-bridge
./bin/zone-remote-headless
./lib/systemd/system/zone-remote-bridge.service
./share/applications/$id.desktop
./share/doc/zone-remote/changelog.gz
./share/doc/zone-remote/copyright
./share/doc/zone-remote/examples/bridge.conf
./share/icons/hicolor/128x128/apps/$id.png
./share/icons/hicolor/256x256/apps/$id.png
./share/icons/hicolor/48x48/apps/$id.png
./share/icons/hicolor/scalable/apps/$id.svg
./share/man/man1/amp-sim.1.gz
./share/man/man1/zone-remote-bridge.1.gz
./share/man/man1/zone-remote-headless.1.gz
./share/man/man1/zone-remote.1.gz
./share/metainfo/$id.metainfo.xml
FILES

if [[ $(id -u) -eq 0 ]]; then
  namespace=(unshare --mount)
else
  namespace=(unshare --user --map-root-user --mount)
fi
if ! "${namespace[@]}" true 2>"$work/unshare.err"; then
  echo "SKIPPED: no mount namespace to hide the trees in: $(cat "$work/unshare.err")"
  exit 77
fi

# The script below must stay readable once the trees are hidden.
cp "$(dirname "$0")/run_installed.sh" "$work/"
# The build tree first: it may lie inside the source tree.
hide='set -e; mount -t tmpfs none "$1"; mount -t tmpfs none "$2"; shift 2; exec "$@"'
"${namespace[@]}" bash -c "$hide" hide "$build_dir" "$source_dir" \
  env -i PATH="$prefix/bin:/usr/bin:/bin" HOME="$work/home" XDG_RUNTIME_DIR="$work/run" \
  ZONE_REMOTE_LOOPBACK_ONLY=1 \
  bash "$work/run_installed.sh" "$work" "$version" "$source_dir" "$build_dir"
