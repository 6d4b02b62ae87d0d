#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz/ with clang and runs them.
#   scripts/fuzz.sh TARGET [SECONDS]  one target for SECONDS (default 60); what it learns is kept
#                                     in build/fuzz/corpus/TARGET, a crash in build/fuzz/crashes/
#   scripts/fuzz.sh --check           every target for a fixed number of runs from its seeds
#                                     (about 30 s in all; the test command runs this)
#   scripts/fuzz.sh --build           every target built, none run
# Targets: framer, amp_model, script, store, app (generated scripts through the whole app over
# the in-memory network; as root in a network namespace of its own). A crash, once fixed, goes into
# tests/fuzz/corpus/TARGET/, so that every later run replays it.
set -euo pipefail
cd "$(dirname "$0")/.."

# clang 14 crashes on the sources; 16 is Debian 12's newest with its libFuzzer packaged.
scripts/deps.sh clang-16 libclang-rt-16-dev
# Unity sources: the whole-app target compiles every core file, and each header once per eight.
cmake -S tests/fuzz -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++-16 -DCMAKE_UNITY_BUILD=ON \
  >/dev/null
cmake --build build/fuzz
mkdir -p build/fuzz/crashes
[[ ${1:-} == --build ]] && exit 0

declare -A checkRuns=([framer]=150000 [amp_model]=150000 [script]=10000 [store]=4500 [app]=300)

run() {
  local target=$1
  shift
  local isolate=()
  # The app's quick scan has sockets of its own: in a namespace of its own they reach nothing.
  [[ $target == app ]] && unshare -n true 2>/dev/null && isolate=(unshare -n)
  "${isolate[@]}" build/fuzz/"${target}_fuzz" -artifact_prefix="build/fuzz/crashes/$target-" "$@"
}

if [[ ${1:-} == --check ]]; then
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  for target in framer amp_model script store app; do
    mkdir "$scratch/$target"
    # New inputs go to the scratch folder, never into the seeds.
    run "$target" -seed=1 -runs="${checkRuns[$target]}" -print_final_stats=1 \
      "$scratch/$target" "tests/fuzz/corpus/$target" 2>"$scratch/$target.log" || {
      cat "$scratch/$target.log" >&2
      exit 1
    }
    awk -v t="$target" '/^Done/ { print t ": " $2 " runs in " $5 " s" }' "$scratch/$target.log"
  done
  exit 0
fi

target=${1:?usage: scripts/fuzz.sh TARGET [SECONDS] | --check | --build}
[[ -v "checkRuns[$target]" ]] || { echo "no fuzz target $target" >&2; exit 2; }
mkdir -p "build/fuzz/corpus/$target"
run "$target" -max_total_time="${2:-60}" -print_final_stats=1 \
  "build/fuzz/corpus/$target" "tests/fuzz/corpus/$target"
