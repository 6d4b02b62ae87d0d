#!/usr/bin/env bash
# The desktop entry, the AppStream file and the manual pages pass their validators, every
# manual page names each option its program's --help lists, and the changelog and the
# AppStream releases start with the project's version.
#   metadata_test.sh SOURCE_DIR BUILD_DIR VERSION DESKTOP_ID PROGRAM...
set -uo pipefail
source_dir=$1 built=$2/packaging version=$3 id=$4
shift 4
status=0
fail() { echo "$*"; status=1; }

out=$(desktop-file-validate "$built/$id.desktop" 2>&1) || fail "desktop entry: $out"
[[ -z $out ]] || fail "desktop entry: $out"
out=$(appstreamcli validate --no-net "$built/$id.metainfo.xml" 2>&1) || fail "AppStream: $out"
grep -q "^<launchable type=\"desktop-id\">$id.desktop</launchable>" \
  <(sed 's/^ *//' "$built/$id.metainfo.xml") || fail "AppStream file does not launch $id.desktop"
grep -qx "Icon=$id" "$built/$id.desktop" || fail "desktop entry does not name the icon $id"

for page in "$built"/man/*.1; do
  out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
  [[ -z $out ]] || fail "$(basename "$page"): $out"
  grep -q "^\.TH .* \"Zone Remote $version\"" "$page" || fail "$(basename "$page") has no version"
done

for program in "$@"; do
  name=$(basename "$program")
  page=$(LC_ALL=C.UTF-8 MANWIDTH=500 man -E UTF-8 -l "$built/man/$name.1" 2>/dev/null)
  options=$(QT_QPA_PLATFORM=offscreen "$program" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u)
  [[ -n $options ]] || fail "$name --help lists no options"
  for option in $options; do
    grep -qF -- "$option" <<<"$page" || fail "man page of $name lacks $option"
  done
done

got=$(dpkg-parsechangelog -l "$source_dir/packaging/changelog" -S Version)
[[ $got == "$version" ]] || fail "packaging/changelog starts at $got, not $version"
got=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$built/$id.metainfo.xml" | head -1)
[[ $got == "$version" ]] || fail "AppStream releases start at $got, not $version"
exit $status
