#!/usr/bin/env bash
# Whole-process speed and memory of `rvx generate` on a large code sequence,
# side by side with `cp` of each command's own output file.
#
#   tools/generate_bench.sh [RVX_BINARY] [SETS] [RUNS]
#
# Builds two code sequence files in a temporary directory: SETS sets of up to
# four registers each (a few fields changed per register, as the editors record
# them), and SETS sets that each change all 31 registers. For every format it
# runs the command and one `cp` of its output file(s) RUNS times, alternating,
# and reports the best wall-clock time of each (taken with the shell's clock
# around the process), their ratio, the command's peak resident memory (GNU
# time's "Maximum resident set size", one more run under /usr/bin/time -v)
# and the size of what it wrote. INPUTS="SMALL" or "WIDE" runs one file only
# (the wide one writes about 1.4 GB per C run).
#
# Build the program first with `make bench` (or any build); the figures
# compare like with like only on an otherwise quiet machine.
set -euo pipefail

rvx=${1:-build-bench/rvx}
sets=${2:-100000}
runs=${3:-5}
rvx=$(realpath "$rvx")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# Register indices: CMR 1, IOCR 9, RCSR 16, TC0R 21, CCAR 0 ... BCR 30.
awk -v sets="$sets" 'BEGIN {
  printf "------ RVX file: SMALL.RVX ------\r\n"
  for (i = 1; i <= sets; i++) {
    cmr = ((i % 7) * 256) + (i % 5)          # TxMode and RxMode
    iocr = (i % 8) * 4                         # RxC_PinControl
    tc0r = i % 65536                           # TimeConst0
    printf "001,%04x\r\n", cmr
    if (i % 2) printf "009,%04x\r\n", iocr
    if (i % 3) printf "016,%04x\r\n", (i % 4) * 256
    printf "021,%04x\r\n", tc0r
    printf "998,ffff\r\n"
  }
  printf "999,ffff\r\n"
  for (k = 0; k < 70; k++) printf "-"
  printf "\r\n"
}' > SMALL.RVX

awk -v sets="$sets" 'BEGIN {
  srand(12)
  printf "------ RVX file: WIDE.RVX ------\r\n"
  for (i = 1; i <= sets; i++) {
    for (r = 0; r < 31; r++) printf "%03d,%04x\r\n", r, int(rand() * 65536)
    printf "998,ffff\r\n"
  }
  printf "999,ffff\r\n"
  for (k = 0; k < 70; k++) printf "-"
  printf "\r\n"
}' > WIDE.RVX

# Wall-clock seconds of "$@", from the shell's clock.
seconds() {
  local start end
  start=$(date +%s%N)
  "$@" > /dev/null
  end=$(date +%s%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f\n", (b - a) / 1e9 }'
}

# Peak resident memory in kB of "$@", from GNU time.
peak_kb() {
  /usr/bin/time -v -o time.txt "$@" > /dev/null
  awk -F': ' '/Maximum resident set size/ { print $2 }' time.txt
}

mkdir -p copies
printf "%-22s %9s %9s %7s %10s %10s\n" "command" "rvx s" "cp s" "ratio" "peak MB" "output MB"
for input in ${INPUTS:-SMALL WIDE}; do
  for format in rvx asm c-out c-mod; do
    out="out.$format"
    args=(generate "$format" "$input.RVX" -o "$out")
    files=("$out")
    if [[ $format == c-* ]]; then
      args+=(--include out.h)
      files+=(out.h)
    fi
    best=999999
    bestcp=999999
    for ((run = 0; run < runs; run++)); do
      secs=$(seconds "$rvx" "${args[@]}")
      best=$(awk -v a="$best" -v b="$secs" 'BEGIN { print (b < a ? b : a) }')
      # One cp process copies the same bytes the command wrote, file for file.
      secs=$(seconds cp "${files[@]}" copies/)
      bestcp=$(awk -v a="$bestcp" -v b="$secs" 'BEGIN { print (b < a ? b : a) }')
    done
    peak=$(peak_kb "$rvx" "${args[@]}")
    bytes=$(cat "${files[@]}" | wc -c)
    awk -v name="$input $format" -v a="$best" -v b="$bestcp" -v kb="$peak" -v bytes="$bytes" \
      'BEGIN { printf "%-22s %9.3f %9.3f %7.1f %10.1f %10.1f\n", name, a, b,
               (b > 0 ? a / b : 0), kb / 1024, bytes / 1048576 }'
  done
done
