#!/usr/bin/env bash
# The source coverage of what the fuzz targets have found: each target of the
# coverage build COVERAGE_BUILD runs once over its seed inputs and the inputs
# kept in CORPUS_BUILD/fuzz-corpus/NAME, and llvm-cov reports, per target,
# the lines and branches of every source file of the program it reached.
#
#   tools/fuzz_coverage.sh COVERAGE_BUILD CORPUS_BUILD
set -euo pipefail
build=${1:?coverage build directory}
corpora=${2:?build directory holding fuzz-corpus}
root="$(cd "$(dirname "$0")/.." && pwd)"
profdata=$(command -v llvm-profdata || command -v llvm-profdata-14)
cov=$(command -v llvm-cov || command -v llvm-cov-14)
mkdir -p "$build/coverage"
for source in "$root"/fuzz/*_fuzz.cpp; do
  target=$(basename "$source" .cpp)
  name=${target%_fuzz}
  raw="$build/coverage/$name.profraw"
  rm -f "$raw"
  mkdir -p "$corpora/fuzz-corpus/$name"
  LLVM_PROFILE_FILE="$raw" "$build/fuzz/$target" -runs=0 \
    "$corpora/fuzz-corpus/$name" "$root/fuzz/corpus/$name" > "$build/coverage/$name.log" 2>&1
  "$profdata" merge -sparse "$raw" -o "$build/coverage/$name.profdata"
  echo "== $name ($(ls "$corpora/fuzz-corpus/$name" | wc -l) inputs kept)"
  # The program's own files that the target reached, then their sum.
  "$cov" report "$build/fuzz/$target" -instr-profile="$build/coverage/$name.profdata" \
    -ignore-filename-regex='(^|/)(tests|fuzz|usr|layers)/' |
    awk -v root="$root/" 'NF >= 13 && $1 != "Filename" && $1 != "TOTAL" && $8 > $9 {
           if (index($1, root) == 1) $1 = substr($1, length(root) + 1)
           printf "  %-36s lines %7s (%4d of %4d)  branches %7s\n", $1, $10, $8 - $9, $8, $13
           lines += $8; missed += $9; branches += $11; missedBranches += $12 }
         END { printf "  %-36s lines %6.2f%% (%4d of %4d)  branches %6.2f%%\n", "reached files",
                 100 * (lines - missed) / lines, lines - missed, lines,
                 branches ? 100 * (branches - missedBranches) / branches : 100 }'
done
