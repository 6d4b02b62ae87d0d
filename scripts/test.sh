#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every check, one stage after another:
#   scripts/test.sh              every stage
#   scripts/test.sh asan format  only the stages named
# Each stage says when it starts, how long it took and whether it passed. A failed stage does not
# stop the run; the run ends with the list of failed stages and a non-zero status.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
export ZONE_REMOTE_LOOPBACK_ONLY=1

scripts/deps.sh clang-format || exit 1

# Configures, builds and runs the whole test suite of one preset.
suite() {
  cmake --preset "$1" && cmake --build --preset "$1" && ctest --preset "$1"
}

# The lint target of the QML module; a warning fails it.
qml_lint() {
  local log
  log=$(mktemp)
  cmake --preset dev >/dev/null &&
    cmake --build --preset dev --target all_qmllint 2>&1 | tee "$log" &&
    ! grep -q '^Warning:' "$log"
  local status=$?
  rm -f "$log"
  return $status
}

# Every C++ file as the repository's .clang-format lays it out; names the files that differ.
format_check() {
  local files
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    files=$(git ls-files -- '*.cpp' '*.hpp')
  else
    files=$(find src sim headless ui tests bench -name '*.cpp' -o -name '*.hpp')
  fi
  # shellcheck disable=SC2086
  clang-format --dry-run -Werror $files
}

# The Debian package: built, checked by lintian, then installed into a clean Debian 12 root and
# run there (that step skips, saying why, without root or without the Debian mirror).
package() {
  if [[ $(id -u) -ne 0 ]] && ! command -v lintian >/dev/null; then
    echo "Package stage skipped: lintian is missing (run this once as root to install it)."
    return 0
  fi
  scripts/package.sh && tests/install/deb_in_debian.sh build/package/zone-remote_*.deb
}

wanted=("$@")
known=()
failed=()
# stage NAME WHAT COMMAND...: runs COMMAND as the stage NAME, unless other stages were asked for.
stage() {
  local name=$1 what=$2
  shift 2
  known+=("$name")
  if [[ ${#wanted[@]} -gt 0 && " ${wanted[*]} " != *" $name "* ]]; then return; fi
  echo "=== stage $name: $what"
  local start=$SECONDS
  if "$@"; then
    echo "=== stage $name passed ($((SECONDS - start)) s)"
  else
    echo "=== stage $name FAILED ($((SECONDS - start)) s): $what; its output is above"
    failed+=("$name")
  fi
}

# The stages, in order. Adding a check is adding one line here.
stage dev "build and test suite, dev preset" suite dev
stage asan "test suite under AddressSanitizer and UndefinedBehaviorSanitizer" suite asan
stage tsan "test suite under ThreadSanitizer" suite tsan
stage qmllint "QML lint, warnings as errors" qml_lint
stage format "clang-format of every C++ file" format_check
stage a11y "the screens through the accessibility bus (skips where it cannot start)" bash -c 'build/dev/tests/private_network tests/a11y/run.sh build/dev; rc=$?; ((rc == 0 || rc == 77))'
stage layers "include graph: no folder includes one on a floor above it, no cycle" scripts/check_layers.py
stage fuzz "every fuzz target, a fixed number of runs from its seeds" scripts/fuzz.sh --check
stage package "Debian package, lintian, install into a clean Debian root" package

for name in "${wanted[@]}"; do
  if [[ " ${known[*]} " != *" $name "* ]]; then
    echo "=== no stage $name; the stages are: ${known[*]}"
    failed+=("$name")
  fi
done
if [[ ${#failed[@]} -gt 0 ]]; then
  echo "=== FAILED stages: ${failed[*]}"
  exit 1
fi
echo "=== every stage passed"
