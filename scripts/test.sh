#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every check, stage by stage:
#   scripts/test.sh              every stage
#   scripts/test.sh asan format  only the stages named
# Each stage says when it starts, how long it took and whether it passed. A failed stage does not
# stop the run; the run ends with the list of failed stages and a non-zero status.
# A stage is a build, then its checks. The checks mostly wait (on timers, sockets, one fuzzing
# process), so they run beside the next stage's build, which runs at the lowest priority and takes
# only the processor time they leave; their output follows, whole, when they end. The checks of one
# stage start only after those of the stage before have ended. ZONE_REMOTE_TEST_SERIAL=1 runs
# every build and check one after another.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
export ZONE_REMOTE_LOOPBACK_ONLY=1

# The X server and the accessibility bus too: without them the keys sent through X and the
# screen-reader stage skip.
scripts/deps.sh clang-format xvfb xauth dbus-daemon at-spi2-core python3-pyatspi || exit 1

build_suite() {
  cmake --preset "$1" && cmake --build --preset "$1"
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

a11y() {
  build/dev/tests/private_network tests/a11y/run.sh build/dev
  local rc=$?
  ((rc == 0 || rc == 77))
}

# Without root and without lintian the package stage skips.
package_skips() {
  [[ $(id -u) -ne 0 ]] && ! command -v lintian >/dev/null
}

# The Debian package, built and checked by lintian.
package_build() {
  if package_skips; then
    echo "Package stage skipped: lintian is missing (run this once as root to install it)."
    return 0
  fi
  scripts/package.sh
}

# Installed into a clean Debian 12 root and run there (skips, saying why, without root or without
# the Debian mirror).
package_install() {
  package_skips && return 0
  tests/install/deb_in_debian.sh build/package/zone-remote_*.deb
}

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
run_start=$SECONDS
wanted=("$@")
known=()
failed=()
serial=${ZONE_REMOTE_TEST_SERIAL:-0}
# Checks in the background, oldest first, and of each: what it is, its process, its build's seconds.
pending=()
declare -A what_of pid_of built_in

report() {
  local name=$1 status=$2 seconds=$3
  if ((status == 0)); then
    echo "=== stage $name passed ($seconds)"
  else
    echo "=== stage $name FAILED ($seconds): ${what_of[$name]}; its output is above"
    failed+=("$name")
  fi
}

# Waits for every check in the background, shows its output and says how its stage went.
finish_checks() {
  local name status seconds
  for name in "${pending[@]}"; do
    wait "${pid_of[$name]}"
    read -r status seconds <"$logs/$name.status"
    echo "=== stage $name: its checks, which ran beside the builds after it"
    cat "$logs/$name.log"
    if ((${built_in[$name]} > 0)); then
      seconds="$((${built_in[$name]} + seconds)) s: build ${built_in[$name]} s, checks $seconds s"
    else
      seconds="$seconds s"
    fi
    report "$name" "$status" "$seconds"
  done
  pending=()
}

# check NAME COMMAND...: runs COMMAND in the background once the checks before it have ended.
check() {
  local name=$1 before=""
  shift
  ((${#pending[@]} > 0)) && before=${pending[-1]}
  (
    while [[ -n $before && ! -e $logs/$before.status ]]; do sleep 0.2; done
    start=$SECONDS
    "$@" >"$logs/$name.log" 2>&1
    status=$?
    echo "$status $((SECONDS - start))" >"$logs/$name.status"
  ) &
  pid_of[$name]=$!
  pending+=("$name")
}

# stage NAME WHAT BUILD CHECK...: runs the command BUILD, then the command CHECK, as the stage NAME,
# unless other stages were asked for. BUILD is ":" where there is nothing to build; while checks
# run in the background, BUILD runs at the lowest priority.
stage() {
  local name=$1 what=$2 build=$3
  shift 3
  known+=("$name")
  if [[ ${#wanted[@]} -gt 0 && " ${wanted[*]} " != *" $name "* ]]; then return; fi
  what_of[$name]=$what
  echo "=== stage $name: $what"
  local start=$SECONDS status=0
  if [[ $serial != 0 ]]; then
    { $build && "$@"; } || status=$?
    report "$name" "$status" "$((SECONDS - start)) s"
    return
  fi
  built_in[$name]=0
  if [[ $build != : ]]; then
    if ((${#pending[@]} > 0)); then
      (renice -n 19 -p "$BASHPID" >/dev/null && $build) || status=$?
    else
      $build || status=$?
    fi
    built_in[$name]=$((SECONDS - start))
    finish_checks
  fi
  if ((status != 0)); then
    report "$name" "$status" "${built_in[$name]} s"
    return
  fi
  check "$name" "$@"
}

# The stages, in order. Adding a check is adding one line here.
stage dev "build and test suite, dev preset" "build_suite dev" ctest --preset dev
stage asan "test suite under AddressSanitizer and UndefinedBehaviorSanitizer" "build_suite asan" \
  ctest --preset asan
stage tsan "test suite under ThreadSanitizer" "build_suite tsan" ctest --preset tsan
stage qmllint "QML lint, warnings as errors" : qml_lint
stage format "clang-format of every C++ file" : format_check
stage a11y "the screens through the accessibility bus (skips where it cannot start)" : a11y
stage layers "include graph: no folder includes one on a floor above it, no cycle" : \
  scripts/check_layers.py
stage fuzz "every fuzz target, a fixed number of runs from its seeds" "scripts/fuzz.sh --build" \
  scripts/fuzz.sh --check
stage package "Debian package, lintian, install into a clean Debian root" package_build \
  package_install
finish_checks

for name in "${wanted[@]}"; do
  if [[ " ${known[*]} " != *" $name "* ]]; then
    echo "=== no stage $name; the stages are: ${known[*]}"
    failed+=("$name")
  fi
done
echo "=== the run took $((SECONDS - run_start)) s"
if [[ ${#failed[@]} -gt 0 ]]; then
  echo "=== FAILED stages: ${failed[*]}"
  exit 1
fi
echo "=== every stage passed"
