#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for SECONDS each, at most JOBS at
# once, and fails when any of them finds a fault (a crash, a failed check, a
# leak, a time-out or running out of memory).
#
#   tools/run_fuzz.sh BUILD_DIR SECONDS [JOBS]
#
# Each target starts from its seed inputs in fuzz/corpus/NAME and from what
# earlier runs found, kept in BUILD_DIR/fuzz-corpus/NAME; the extra flags in
# fuzz/NAME.options are passed on. A finding is saved in
# BUILD_DIR/fuzz-findings/NAME/ and the end of its log is shown; every log is
# in BUILD_DIR/fuzz-logs/NAME.log.
set -uo pipefail
build=${1:?build directory}
seconds=${2:?seconds per target}
jobs=${3:-1}
root="$(cd "$(dirname "$0")/.." && pwd)"

targets=()
for source in "$root"/fuzz/*_fuzz.cpp; do
  targets+=("$(basename "$source" .cpp)")
done

run_one() {
  local target=$1 name=${1%_fuzz}
  local corpus="$build/fuzz-corpus/$name" findings="$build/fuzz-findings/$name/"
  local log="$build/fuzz-logs/$name.log" options=()
  mkdir -p "$corpus" "$findings" "$build/fuzz-logs"
  if [[ -f "$root/fuzz/$name.options" ]]; then
    read -r -a options < "$root/fuzz/$name.options"
  fi
  if [[ -f "$root/fuzz/$name.dict" ]]; then options+=("-dict=$root/fuzz/$name.dict"); fi
  "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$findings" "${options[@]}" \
    "$corpus" "$root/fuzz/corpus/$name" > "$log" 2>&1
  local status=$?
  local runs
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  if [[ $status -eq 0 ]]; then
    echo "fuzz $name: ${runs:-?} inputs, no finding"
  else
    echo "fuzz $name: FINDING (exit status $status), input saved in $findings"
    tail -n 40 "$log"
  fi
  return $status
}

failed=0
running=0
for target in "${targets[@]}"; do
  if [[ ! -x "$build/fuzz/$target" ]]; then
    echo "fuzz: $build/fuzz/$target is not built" >&2
    exit 1
  fi
  run_one "$target" &
  running=$((running + 1))
  if [[ $running -ge $jobs ]]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
done
while [[ $running -gt 0 ]]; do
  wait -n || failed=1
  running=$((running - 1))
done
exit $failed
