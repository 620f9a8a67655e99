#!/usr/bin/env bash
# Whole-process figures of the program against the cost of moving the same
# bytes, each command alternating with its reference in one run:
#
#   tools/bench_whole.sh [RVX_BINARY] [RUNS]      (make bench-whole)
#
#  - start-up in an 80 x 25 pseudo-terminal, from just before exec to the last
#    byte of the first full frame, against a minimal ncursesw program drawing
#    one screen (both helpers are compiled here, from tools/bench/); each pair
#    of runs takes turns at going first, after one untimed run of each, and
#    the spread of the pairs' ratios is shown beside the ratio of the medians;
#  - process start: `rvx --version` against `cat /dev/null`;
#  - peak memory per sequence entry at SETS sets: the process's peak resident
#    size (VmHWM, from GNU time) minus that of the same command on an empty
#    sequence, divided by the entries;
#  - generate rvx, generate asm, show and show --values on SETS sets and on a
#    file of 100,000 sets of 1 to 4 registers with random words, each against
#    one `cp` of the command's own output;
#  - decode of 100,000 lines on standard input against `cat` of them, and
#    diff of those lines in a file against the same on standard input;
#  - growth: time and memory per set of `generate rvx` at 10,000, 100,000 and
#    SETS sets, with the empty sequence's figures taken off first, and how
#    far the times per set spread (target <= 20 %): the wall-clock time per
#    set is the median of paired differences against the empty sequence,
#    the pairs of the three sizes interleaved in one loop, and the CPU time
#    per set (user + system, exact from wait4) is shown beside it, and so
#    are the times of a durable copy of the same output (replace_file, in
#    tools/bench/) and the command's time beyond it, and the least time per
#    set of its own that a command would need to meet the target beside
#    that copy; once with the outputs on the disk, once in a memory
#    filesystem; then show's peak memory per set
#    at the three sizes; see the section itself.
#
# ONLY=startup,batch,decode,memory (a comma-separated choice) runs some of
# the figures.
#
# Every figure is the median of RUNS runs (default 11). Times come from the
# shell's clock around each process, or, for the batch commands and the
# growth, from run_timed (tools/bench/), which forks the process and takes
# its wall-clock and CPU times from its end; either way both sides pay the
# same fork and exec. The figures are only as quiet as the machine.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
rvx=$(realpath "${1:-build-bench/rvx}")
runs=${2:-11}
sets=${SETS:-1000000}
term=${BENCH_TERM:-xterm-256color}
only=${ONLY:-startup,batch,decode,memory}
want() { [[ ,$only, == *,$1,* ]]; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

cc=${CC:-cc}
"$cc" -O2 -o pty_first_frame "$here/bench/pty_first_frame.c"
"$cc" -O2 -o run_timed "$here/bench/run_timed.c"
"$cc" -O2 -o replace_file "$here/bench/replace_file.c"
# shellcheck disable=SC2046
"$cc" -O2 -o one_screen "$here/bench/one_screen.c" $(pkg-config --cflags --libs ncursesw)

# SETS sets shaped as the editors record them: TxMode and RxMode each time,
# RxC_PinControl every other set, a FIFO level every third, a time constant.
regular_file() {
  awk -v sets="$1" 'BEGIN {
    printf "------ RVX file: REGULAR.RVX ------\r\n"
    for (i = 1; i <= sets; i++) {
      printf "001,%04x\r\n", ((i % 7) * 256) + (i % 5)
      if (i % 2) printf "009,%04x\r\n", (i % 8) * 4
      if (i % 3) printf "016,%04x\r\n", (i % 4) * 256
      printf "021,%04x\r\n", i % 65536
      printf "998,ffff\r\n"
    }
    printf "999,ffff\r\n"
    for (k = 0; k < 70; k++) printf "-"
    printf "\r\n"
  }'
}
random_file() {
  awk -v sets="$1" 'BEGIN {
    srand(20)
    printf "------ RVX file: RANDOM.RVX ------\r\n"
    for (i = 1; i <= sets; i++) {
      n = 1 + int(rand() * 4)
      for (k = 0; k < 31; k++) used[k] = 0
      for (k = 0; k < n; k++) {
        do r = int(rand() * 31); while (used[r])
        used[r] = 1
      }
      for (r = 0; r < 31; r++) if (used[r]) printf "%03d,%04x\r\n", r, int(rand() * 65536)
      printf "998,ffff\r\n"
    }
    printf "999,ffff\r\n"
    for (k = 0; k < 70; k++) printf "-"
    printf "\r\n"
  }'
}
regular_file 0 > EMPTY.RVX
regular_file 10000 > S10K.RVX
regular_file 100000 > S100K.RVX
regular_file "$sets" > BIG.RVX
random_file 100000 > RANDOM.RVX
awk 'BEGIN {
  srand(21)
  split("CCAR CMR IOCR ICR TC0R TC1R RICR TICR", names, " ")
  for (i = 1; i <= 100000; i++) {
    if (i % 10 == 0) { print "# a comment"; continue }
    printf "%s=%04x\n", names[1 + int(rand() * 8)], int(rand() * 65536)
  }
}' > DUMP.TXT

# Runs "$@" with standard input from IN and output to OUT (the first two
# arguments) and leaves its wall-clock microseconds in $elapsed. The clock is
# the shell's own variable, read without a process of its own.
timed() {
  local in=$1 out=$2 start end
  shift 2
  start=${EPOCHREALTIME/./}
  "$@" < "$in" > "$out"
  end=${EPOCHREALTIME/./}
  elapsed=$((10#$end - 10#$start))
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
row() {  # name, command us, reference us, target ratio (none: no target)
  local r
  r=$(ratio "$2" "$3")
  awk -v n="$1" -v a="$2" -v b="$3" -v r="$r" -v t="${4:-}" 'BEGIN {
    printf "%-34s %10.2f %10.2f %7.2fx", n, a / 1000, b / 1000, r
    if (t != "") printf "  (target <= %sx%s)", t, (r <= t + 0 ? "" : ", missed")
    printf "\n" }'
}
# The quartiles of the ratios of paired runs (two lists of microseconds, one
# per line, in run order): how far single pairs stray from the median.
spread() {
  paste -d' ' <(printf '%s\n' "${!1}") <(printf '%s\n' "${!2}") |
    awk '$2 > 0 { print $1 / $2 }' | sort -g | awk '{ v[NR] = $1 } END {
      printf "  ratio of paired runs: median %.2fx, middle half %.2fx to %.2fx (%d pairs)\n",
        v[int((NR + 1) / 2)], v[int((NR + 3) / 4)], v[int((3 * NR + 1) / 4)], NR }'
}

printf "%-34s %10s %10s %8s\n" "figure (median of $runs)" "rvx ms" "ref ms" "ratio"

# ---- start-up
if want startup; then
first_frame() { TERM=$term ./pty_first_frame 150 "$1" | cut -d' ' -f1; }
# Untimed: the programs and their libraries are read in for both alike.
first_frame "$rvx" > /dev/null
first_frame ./one_screen > /dev/null
cmd=() ref=()
for ((i = 0; i < runs; i++)); do
  if ((i % 2 == 0)); then
    cmd+=("$(first_frame "$rvx")")
    ref+=("$(first_frame ./one_screen)")
  else
    ref+=("$(first_frame ./one_screen)")
    cmd+=("$(first_frame "$rvx")")
  fi
done
a=$(printf '%s\n' "${cmd[@]}" | median)
b=$(printf '%s\n' "${ref[@]}" | median)
row "start-up to the first frame" "$a" "$b" 1.25
spread 'cmd[@]' 'ref[@]'
echo "  bytes of the first frame: rvx $(TERM=$term ./pty_first_frame 150 "$rvx" | cut -d' ' -f2)," \
  "ncurses $(TERM=$term ./pty_first_frame 150 ./one_screen | cut -d' ' -f2)"
cmd=() ref=()
for ((i = 0; i < runs; i++)); do
  timed /dev/null /dev/null "$rvx" --version
  cmd+=("$elapsed")
  timed /dev/null /dev/null cat /dev/null
  ref+=("$elapsed")
done
row "process start: --version vs cat" "$(printf '%s\n' "${cmd[@]}" | median)" \
  "$(printf '%s\n' "${ref[@]}" | median)"
fi

# ---- batch commands against cp of their own output
# compare NAME TARGET OUTPUT COMMAND...: the command writes OUTPUT itself or
# through standard output, which goes to OUTPUT. The system time of both
# sides (the kernel's share of each process's CPU time) is shown below.
compare() {
  local name=$1 target=$2 output=$3 wall sys
  shift 3
  local -a cmd=() ref=() cmd_sys=() ref_sys=()
  for ((i = 0; i < runs; i++)); do
    read -r wall _ _ sys <<< "$(./run_timed /dev/null "$output.stdout" "$@")"
    cmd+=("$wall") cmd_sys+=("$sys")
    if [[ -s $output.stdout ]]; then mv "$output.stdout" "$output"; fi
    read -r wall _ _ sys <<< "$(./run_timed /dev/null /dev/null cp "$output" copy)"
    ref+=("$wall") ref_sys+=("$sys")
  done
  row "$name" "$(printf '%s\n' "${cmd[@]}" | median)" "$(printf '%s\n' "${ref[@]}" | median)" "$target"
  awk -v a="$(printf '%s\n' "${cmd_sys[@]}" | median)" -v b="$(printf '%s\n' "${ref_sys[@]}" | median)" \
    'BEGIN { printf "  system time: %.2f ms against %.2f ms\n", a / 1000, b / 1000 }'
}
if want batch; then
for input in BIG RANDOM; do
  label=$([[ $input == BIG ]] && echo "$sets sets" || echo "random 100000")
  compare "generate rvx, $label" 5 out.rvx "$rvx" generate rvx $input.RVX -o out.rvx
  compare "generate asm, $label" 5 out.asm "$rvx" generate asm $input.RVX -o out.asm
  compare "show, $label" 5 out.show "$rvx" show $input.RVX
  compare "show --values, $label" 5 out.values "$rvx" show --values $input.RVX
done
fi

# ---- decode against cat
if want decode; then
cmd=() ref=()
for ((i = 0; i < runs; i++)); do
  timed DUMP.TXT /dev/null "$rvx" decode
  cmd+=("$elapsed")
  timed DUMP.TXT /dev/null cat
  ref+=("$elapsed")
done
row "decode, 100000 lines" "$(printf '%s\n' "${cmd[@]}" | median)" \
  "$(printf '%s\n' "${ref[@]}" | median)" 3
# The same dump from a file and from standard input: diff reads both as
# check reads its dump, and finds them the same.
cmd=() ref=()
for ((i = 0; i < runs; i++)); do
  timed DUMP.TXT /dev/null "$rvx" diff DUMP.TXT -
  cmd+=("$elapsed")
  timed DUMP.TXT /dev/null cat
  ref+=("$elapsed")
done
row "diff, 100000 lines twice" "$(printf '%s\n' "${cmd[@]}" | median)" \
  "$(printf '%s\n' "${ref[@]}" | median)"
fi

# ---- memory per entry and growth
# The peak resident size of "$@" in KB, the median of nine runs. Most of a
# small run's peak is the libraries' pages, and which of them a fault maps
# moves with where each library lands: with the address space laid out at
# random, one run's figure strays by a hundred KB or so, ten bytes a set at
# 10,000 sets. So the runs are made with the layout fixed (setarch -R) where
# the system allows it, and the empty and the sized runs map alike.
if setarch "$(uname -m)" -R true 2> /dev/null; then
  fixed_layout=(setarch "$(uname -m)" -R)
else
  fixed_layout=()
fi
peak_kb() {
  local i
  for ((i = 0; i < 9; i++)); do
    "${fixed_layout[@]}" /usr/bin/time -f %M -o peak.txt "$@" > /dev/null
    cat peak.txt
  done | median
}
entries() { "$rvx" show "$1" | wc -l; }
want memory || exit 0
empty_kb=$(peak_kb "$rvx" generate rvx EMPTY.RVX -o out.rvx)
for command in "generate rvx" "show"; do
  if [[ $command == show ]]; then args=(show) rest=(); else args=(generate rvx) rest=(-o out.rvx); fi
  base_kb=$(peak_kb "$rvx" "${args[@]}" EMPTY.RVX "${rest[@]}")
  kb=$(peak_kb "$rvx" "${args[@]}" BIG.RVX "${rest[@]}")
  n=$(entries BIG.RVX)
  awk -v c="$command" -v kb="$kb" -v base="$base_kb" -v n="$n" 'BEGIN {
    per = (kb - base) * 1024 / n
    printf "peak memory, %-21s %6.1f bytes per entry (%d entries, %.1f MB over %.1f MB; target <= 16%s)\n",
      c, per, n, (kb - base) / 1024, base / 1024, (per <= 16 ? "" : ", missed") }'
done
# The time of a small file is mostly the start-up's, whose jitter (half a
# millisecond or so) would swamp a few milliseconds of work: each size runs
# paired with the empty sequence, and the figure is the median of the pairs'
# differences over the sets. One loop holds the pairs of all three sizes,
# spread evenly through each of its RUNS rounds (ceil(sqrt(SETS / n)) pairs
# of a size of n sets a round, more for a smaller file), so that a drift of
# the machine's load weighs on every size alike; the two runs of a pair take
# turns at going first. Each size, the empty one too, writes its own output,
# so that every run replaces the file its size wrote before, as a repeated
# generate does. Wall-clock and CPU time (user + system of the process, from
# wait4) are taken of the same runs; the CPU time leaves out the waits for
# the disk (the syncs) and, on a virtual machine, the time its host keeps
# the processor for others.
#
# The outputs go first to the disk the script works on, then, where there is
# one, to a memory filesystem (/dev/shm), where writing, syncing and
# replacing a file cost what copying its bytes costs. On the disk the small
# sizes are dearer per set for what the filesystem charges a file whatever
# its length: the sync's round trips to the disk, which a long file overlaps
# with its making and a short one waits for, and the old file freed by the
# rename; per byte, a durable replace of 400 KB costs about three times one
# of 40 MB there. The program's own work per set (instructions, callgrind)
# does not change with the size.
sizes=(S10K S100K BIG)
declare -A count pairs_of
for input in "${sizes[@]}"; do
  count[$input]=$(grep -c '^998' "$input.RVX")
  pairs_of[$input]=$(awk -v s="$sets" -v n="${count[$input]}" 'BEGIN { k = sqrt(s / n); print (k == int(k)) ? k : int(k) + 1 }')
done
# One round: each size's pairs at evenly spaced places.
mapfile -t round < <(for input in "${sizes[@]}"; do
  awk -v name="$input" -v c="${pairs_of[$input]}" 'BEGIN { for (j = 0; j < c; j++) print (j + 0.5) / c, name }'
done | sort -g | cut -d' ' -f2)
# growth OUTPUT_DIRECTORY: the times per set of generate rvx writing there,
# and beside them those of replace_file (tools/bench/) copying the same
# output over a file of its own there as the program puts its files in place
# (blocks, start of the disk, syncs, rename): the cost of moving the same
# bytes durably, taken in the same slot of the loop as each pair, and what the
# program takes beyond it.
growth() {
  local out=$1 r input empty sized copy_empty copy_sized turn=0 n kb
  : > growth_runs.txt
  for ((r = 0; r < runs; r++)); do
    for input in "${round[@]}"; do
      if ((turn++ % 2 == 0)); then
        empty=$(./run_timed /dev/null /dev/null "$rvx" generate rvx EMPTY.RVX -o "$out/out_EMPTY.rvx")
        sized=$(./run_timed /dev/null /dev/null "$rvx" generate rvx "$input.RVX" -o "$out/out_$input.rvx")
        copy_empty=$(./run_timed /dev/null /dev/null ./replace_file "$out/out_EMPTY.rvx" "$out/copy_EMPTY.rvx")
        copy_sized=$(./run_timed /dev/null /dev/null ./replace_file "$out/out_$input.rvx" "$out/copy_$input.rvx")
      else
        sized=$(./run_timed /dev/null /dev/null "$rvx" generate rvx "$input.RVX" -o "$out/out_$input.rvx")
        empty=$(./run_timed /dev/null /dev/null "$rvx" generate rvx EMPTY.RVX -o "$out/out_EMPTY.rvx")
        copy_sized=$(./run_timed /dev/null /dev/null ./replace_file "$out/out_$input.rvx" "$out/copy_$input.rvx")
        copy_empty=$(./run_timed /dev/null /dev/null ./replace_file "$out/out_EMPTY.rvx" "$out/copy_EMPTY.rvx")
      fi
      echo "$input $empty $sized $copy_empty $copy_sized" >> growth_runs.txt
    done
  done
  : > growth_times.txt
  for input in "${sizes[@]}"; do
    n=${count[$input]}
    # Columns of a line: size, then wall and CPU microseconds (with user and
    # system after each) of the empty run, the sized run, and the copies of
    # their outputs.
    local -a per=()
    local column
    # shellcheck disable=SC2016  # awk's fields, not the shell's
    for column in '$6 - $2' '$7 - $3' '$14 - $10' '$15 - $11' '($6 - $2) - ($14 - $10)' '($7 - $3) - ($15 - $11)'; do
      per+=("$(awk -v s="$input" '$1 == s { print '"$column"' }' growth_runs.txt | median)")
    done
    kb=$(peak_kb "$rvx" generate rvx "$input.RVX" -o "$out/out_$input.rvx")
    awk -v n="$n" -v kb="$kb" -v kb0="$empty_kb" -v p="$((runs * pairs_of[$input]))" -v times="${per[*]}" 'BEGIN {
      split(times, t, " ")
      for (i = 1; i <= 6; i++) t[i] = t[i] * 1000 / n
      printf "  %8d sets: %6.1f ns per set (CPU %6.1f ns); the durable copy of the output %5.1f (CPU %5.1f), beyond it %6.1f (CPU %6.1f); %5.1f bytes per set (%d pairs)\n",
        n, t[1], t[2], t[3], t[4], t[5], t[6], (kb - kb0) * 1024 / n, p
      print t[1], t[2], t[5], t[6], t[3] >> "growth_times.txt" }'
  done
  # The last line: what the copy alone allows. A command that took the same
  # time per set of its own at every size, o, on top of the copy's c, would
  # spread (o + c_high) / (o + c_low) - 1, within 20 % only for
  # o >= (c_high - 1.2 c_low) / 0.2.
  awk 'function spread(low, high) { return low > 0 ? (high - low) * 100 / low : 0 }
    { for (i = 1; i <= 5; i++) { if (NR == 1 || $i < low[i]) low[i] = $i; if (NR == 1 || $i > high[i]) high[i] = $i }
      own = $3 }
    END { for (i = 1; i <= 5; i++) s[i] = spread(low[i], high[i])
          printf "  spread of the time per set: %.0f%% (target <= 20%%%s), of the CPU time per set: %.0f%%\n",
            s[1], (s[1] <= 20 ? "" : ", missed"), s[2]
          printf "  spread of the time per set beyond the durable copy: %.0f%%, of its CPU time: %.0f%%\n", s[3], s[4]
          least = (high[5] - 1.2 * low[5]) / 0.2
          printf "  the durable copy alone spreads %.0f%%: with its own time per set the same at every size, a command meets the target only at %.1f ns per set of its own or more (this one: %.1f at the largest size)\n",
            s[5], (least > 0 ? least : 0), own }' growth_times.txt
}
echo "growth of generate rvx onto the disk (per set, empty sequence taken off):"
growth .
if [[ -d /dev/shm && -w /dev/shm ]] && memory_dir=$(mktemp -d /dev/shm/rvx-bench.XXXXXX); then
  trap 'rm -rf "$work" "$memory_dir"' EXIT
  echo "growth of generate rvx into memory, $memory_dir (per set, empty sequence taken off):"
  growth "$memory_dir"
fi
# generate keeps no set once written, so its memory does not grow; show keeps
# the whole sequence, as the interactive program does. Its figure per set
# also holds what does not grow with the file (buffers the empty sequence
# does not fill) and the store's steps (2 MiB pages), which weigh most at
# the smallest size.
echo "growth of show's peak memory (per set, empty sequence taken off):"
show_empty_kb=$(peak_kb "$rvx" show EMPTY.RVX)
for input in S10K S100K BIG; do
  n=$(( $(grep -c '^998' "$input.RVX") ))
  kb=$(peak_kb "$rvx" show $input.RVX)
  awk -v n="$n" -v kb="$kb" -v kb0="$show_empty_kb" 'BEGIN {
    printf "  %8d sets: %6.1f bytes per set\n", n, (kb - kb0) * 1024 / n }'
done | tee growth.txt
awk '{ v = $(NF - 3) } NR == 1 || v < low { low = v } NR == 1 || v > high { high = v }
  END { spread = (low > 0 ? (high - low) * 100 / low : 0)
        printf "  spread of the memory per set: %.0f%% (target <= 20%%%s)\n", spread,
          (spread <= 20 ? "" : ", missed") }' growth.txt
