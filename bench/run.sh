#!/usr/bin/env bash
# The analyser's benchmark: whole runs over generated activity logs of
# 10,000, 1,000,000 and 10,000,000 lines beside two references measured on
# the same files, then a run over the logs of eight nodes beside one over
# the same lines joined, then the instructions of a run on the
# 1,000,000-line log beside grep's and mawk's and on a log of calls alone,
# then the screen output of a run inside tmux, then the micro-benchmarks.
#
#   bench/run.sh [BUILD_DIR]        (default: build/bench)
#
# BENCH_SIZES (line counts), BENCH_RUNS (runs of each timing, the best is
# shown; default 5), BENCH_COUNTED_LINES (the log whose instructions are
# counted; default 1000000), BENCH_NODES and BENCH_NODE_LINES (the nodes'
# logs; default 8 of 1000000 lines) may be set in the environment. Logs and the
# files written go to BUILD_DIR/scratch; the largest log and its files take
# about 1.3 GB.
set -euo pipefail

source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=$(realpath -m "${1:-$source_dir/build/bench}")
scratch=$build_dir/scratch
read -r -a sizes <<< "${BENCH_SIZES:-10000 1000000 10000000}"
runs=${BENCH_RUNS:-5}
counted_lines=${BENCH_COUNTED_LINES:-1000000}
nodes=${BENCH_NODES:-8}
node_lines=${BENCH_NODE_LINES:-1000000}
seed=1995
# Text of the last part of the analyser's screen to be drawn at start-up.
screen_marker="Activity Log Window"

# mawk and GNU grep for the references, valgrind for the instruction
# counts, tmux for the terminal run, Google Benchmark.
source "$source_dir/tools/install_packages.bash"
bench_packages=(mawk grep valgrind tmux libbenchmark-dev)

# The twelve configuration lines, DOS text, into FILE, with the log LOG
# (default ACTIVITY.LOG); no header file, nobody excluded.
write_config() {
  printf '%s\r\n' "${2:-ACTIVITY.LOG}" TODAY.BBS TODAY.RIP 1 'HEADERS\' 'Bench BBS' 'Bench Sysop' Y '' '' '' '' > "$1"
}

# The CPU seconds (user + system) of the finished children in the output
# of `times` held in the file: its second line, "0m0.012s 0m0.034s".
cpu_in() { awk -F '[ms]' 'NR == 2 { print $1 * 60 + $2 + $3 * 60 + $4 }' "$1"; }

# Runs the command in a subshell and prints its wall-clock seconds and the
# CPU seconds of the processes it started (the subshell's own not counted).
# `times` and $EPOCHREALTIME are builtins: the measuring starts no process.
timed() {
  (
    local before=$scratch/times.before after=$scratch/times.after start end
    times > "$before"
    start=$EPOCHREALTIME
    "$@"
    end=$EPOCHREALTIME
    times > "$after"
    awk -v s="$start" -v e="$end" -v b="$(cpu_in "$before")" -v a="$(cpu_in "$after")" \
      'BEGIN { printf "%.3f %.3f", e - s, a - b }'
  )
}

# The smaller of two numbers.
least() { awk -v a="$1" -v b="$2" 'BEGIN { print (b == "" || a + 0 < b + 0) ? a : b }'; }

# The value that follows NAME in a pty_meter report.
field() { awk -v name="$1" '{ for (i = 1; i < NF; i += 2) if ($i == name) print $(i + 1) }' "$2"; }

# Each timed run first removes the files that the run before it left, the
# analyser's and the floor's alike, so that both take their page cache from
# memory freed just before: on a virtual machine, memory that has lain free
# for long may cost several times more system time to take anew.
clear_outputs() { rm -f "$1"/TODAY.BBS "$1"/TODAY.RIP "$1"/WORK.DAT "$1"/FLOOR.*; }

# One analyser run through the meter without a terminal, as from cron, its
# files written anew, with the configuration CONFIG (default BENCH.CFG).
analyser_run() {
  local dir=$1 report=$2 config=${3:-BENCH.CFG}
  clear_outputs "$dir"
  sync
  (cd "$dir" && "$build_dir/bin/pty_meter" --headless --report "$report" -- \
    "$build_dir/bin/tolvan30_unpaused" "$config" 2> /dev/null)
}

# The CPU seconds (user + system) in a pty_meter report.
cpu_of_run() {
  awk -v u="$(field user_s "$1")" -v s="$(field sys_s "$1")" 'BEGIN { printf "%.3f", u + s }'
}

# The best CPU seconds of `runs` analyser runs in DIR with CONFIG.
best_cpu() {
  local dir=$1 config=$2 best=''
  for ((run = 1; run <= runs; run++)); do
    analyser_run "$dir" "$dir/meter.txt" "$config"
    if [[ $(field exit "$dir/meter.txt") != 0 ]]; then
      echo "the analyser failed on $dir with $config: $(cat "$dir/meter.txt")" >&2
      exit 1
    fi
    best=$(least "$(cpu_of_run "$dir/meter.txt")" "$best")
  done
  echo "$best"
}

# The sizes the floor writes, from the analyser's pages in DIR: the colour
# page's header (before the first row), its rows (its lines of 195
# characters), its end, and the RIP page's header.
floor_sizes() {
  local dir=$1 head rows
  read -r head rows <<< "$(LC_ALL=C awk 'length($0) == 196 { rows += 197; seen = 1; next }
    !seen { head += length($0) + 1 } END { print head + 0, rows + 0 }' "$dir/TODAY.BBS")"
  local colour rip
  colour=$(wc -c < "$dir/TODAY.BBS") rip=$(wc -c < "$dir/TODAY.RIP")
  echo "$head $rows $((colour - head - rows)) $((rip - colour))"
}

# The file work of the analyser's design in one process (bench/floor.c):
# the log read and its line ends found, a work file of the rows' size, the
# colour page as its header, the work file copied through a buffer and its
# end, synced, the work file deleted, the RIP page as its header and the
# colour page copied after it, synced. SIZES as floor_sizes gives them.
floor_files() {
  local dir=$1
  shift
  "$build_dir/bin/floor" "$dir/ACTIVITY.LOG" "$dir" "$@" > "$dir/floor-line-ends.txt"
}
floor_run() {
  local dir=$1
  shift
  clear_outputs "$dir"
  sync
  timed floor_files "$dir" "$@"
}

# mawk's counters of the log in DIR, run by the command given after DIR if any.
awk_counters() {
  local dir=$1
  shift
  LC_ALL=C "$@" mawk -f "$source_dir/bench/counters.awk" "$dir/ACTIVITY.LOG" > "$dir/awk-counters.txt"
}
awk_run() {
  sync
  timed awk_counters "$1"
}

# The seeded log of LINES lines and its configuration, in its own directory
# (scratch/LINES); with a generate_log option after LINES, that log's shape
# (scratch/calls-only-LINES for --calls-only).
prepare_log() {
  local dir=$scratch/${2:+${2#--}-}$1
  rm -rf "$dir"
  mkdir -p "$dir"
  "$build_dir/bin/generate_log" ${2:+"$2"} "$1" "$seed" > "$dir/ACTIVITY.LOG"
  write_config "$dir/BENCH.CFG"
}

# Sets `counting` to the valgrind command that counts the instructions of a
# program into DIR/callgrind.NAME (its own messages into DIR/callgrind.NAME.log).
counting_into() {
  counting=(valgrind --tool=callgrind --callgrind-out-file="$1/callgrind.$2" --log-file="$1/callgrind.$2.log")
}

# The instructions callgrind counted in a run, from its output file.
instructions_in() { awk '$1 == "summary:" { print $2 }' "$1"; }

# Counts the instructions of a whole analyser run in DIR with CONFIG
# (default BENCH.CFG) into DIR/callgrind.NAME, its meter's report into
# DIR/callgrind-NAME-meter.txt: without a terminal with the MODE
# --headless, else through the pseudo-terminal.
count_ours() {
  local dir=$1 name=$2 mode=${3:-} config=${4:-BENCH.CFG}
  clear_outputs "$dir"
  counting_into "$dir" "$name"
  (cd "$dir" && "$build_dir/bin/pty_meter" ${mode:+"$mode"} --report "callgrind-$name-meter.txt" -- \
    "${counting[@]}" "$build_dir/bin/tolvan30_unpaused" "$config" 2> /dev/null)
  if [[ $(field exit "$dir/callgrind-$name-meter.txt") != 0 ]]; then
    echo "the analyser failed under callgrind: $(cat "$dir/callgrind.$name.log")" >&2
    exit 1
  fi
}

install_missing "${bench_packages[@]}"
cmake -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DTOLVANE_BENCH=ON -DTOLVANE_TESTS=OFF > /dev/null
cmake --build "$build_dir" --target generate_log tolvan30_unpaused pty_meter floor micro_bench \
  -j "${JOBS:-$(nproc)}" > /dev/null

echo "Whole runs (best of $runs, interleaved): ours = the analyser's work without its pauses and"
echo "without a terminal, as from cron; floor = the file work of its design in one process (the log's"
echo "line ends found with memchr, the work file written, the colour page as its header and the work"
echo "file through a buffer, synced, the work file deleted, the RIP page likewise, synced);"
echo "awk = mawk computing the 24 counters alone. Wall-clock seconds, then CPU seconds (user + system),"
echo "then our CPU time over the floor's and over mawk's, our peak resident and proportional set sizes."
printf '%11s %12s %8s %8s %8s %8s %9s %8s %10s %8s %9s %9s\n' lines bytes ours_s floor_s awk_s ours_cpu floor_cpu \
  awk_cpu ours/floor ours/awk peak_kib pss_kib
declare -A per_line
for lines in "${sizes[@]}"; do
  dir=$scratch/$lines
  prepare_log "$lines"
  bytes=$(wc -c < "$dir/ACTIVITY.LOG")
  ours='' ours_cpu='' floor='' floor_cpu='' awk_s='' awk_cpu='' peak=0 pss=0 sizes_of_pages=''
  for ((run = 1; run <= runs; run++)); do
    analyser_run "$dir" "$dir/meter.txt"
    if [[ $(field exit "$dir/meter.txt") != 0 ]]; then
      echo "the analyser failed on $dir: $(cat "$dir/meter.txt")" >&2
      exit 1
    fi
    ours=$(least "$(field seconds "$dir/meter.txt")" "$ours")
    ours_cpu=$(least "$(cpu_of_run "$dir/meter.txt")" "$ours_cpu")
    peak=$(awk -v a="$peak" -v b="$(field peak_rss_kib "$dir/meter.txt")" 'BEGIN { print (b > a) ? b : a }')
    pss=$(awk -v a="$pss" -v b="$(field peak_pss_kib "$dir/meter.txt")" 'BEGIN { print (b > a) ? b : a }')
    [[ -n $sizes_of_pages ]] || sizes_of_pages=$(floor_sizes "$dir")
    read -r wall cpu <<< "$(floor_run "$dir" $sizes_of_pages)"
    floor=$(least "$wall" "$floor") floor_cpu=$(least "$cpu" "$floor_cpu")
    read -r wall cpu <<< "$(awk_run "$dir")"
    awk_s=$(least "$wall" "$awk_s") awk_cpu=$(least "$cpu" "$awk_cpu")
  done
  per_line[$lines]=$(awk -v s="$ours" -v c="$ours_cpu" -v n="$lines" \
    'BEGIN { printf "%.1f ns a line (%.1f ns of CPU time)", s * 1e9 / n, c * 1e9 / n }')
  awk -v n="$lines" -v b="$bytes" -v o="$ours" -v f="$floor" -v a="$awk_s" -v oc="$ours_cpu" -v fc="$floor_cpu" \
    -v ac="$awk_cpu" -v p="$peak" -v q="$pss" 'BEGIN {
    printf "%11d %12d %8.3f %8.3f %8.3f %8.3f %9.3f %8.3f %10.2f %8.2f %9d %9d\n", n, b, o, f, a, oc, fc, ac, oc / fc,
      oc / ac, p, q }'
done
for lines in "${sizes[@]}"; do echo "  ${per_line[$lines]} at $lines lines"; done

echo
echo "All nodes (best of $runs): $nodes logs of $node_lines lines (seeds $((seed + 1)) to $((seed + nodes))),"
echo "read through the wildcard NODE*.LOG, beside one run over the same lines joined in one file;"
echo "CPU seconds (user + system) of each, and the nodes' over the joined."
dir=$scratch/nodes
rm -rf "$dir"
mkdir -p "$dir"
for ((node = 1; node <= nodes; node++)); do
  "$build_dir/bin/generate_log" "$node_lines" $((seed + node)) > "$dir/NODE$(printf '%03d' "$node").LOG"
done
cat "$dir"/NODE*.LOG > "$dir/ACTIVITY.LOG"
write_config "$dir/BENCH.CFG"
write_config "$dir/NODES.CFG" 'NODE*.LOG'
joined_cpu=$(best_cpu "$dir" BENCH.CFG)
joined_peak=$(field peak_rss_kib "$dir/meter.txt")
nodes_cpu=$(best_cpu "$dir" NODES.CFG)
nodes_peak=$(field peak_rss_kib "$dir/meter.txt")
printf '%8s %12s %10s %9s\n' '' cpu_s peak_kib ratio
printf '%8s %12.3f %10d\n' joined "$joined_cpu" "$joined_peak"
awk -v c="$nodes_cpu" -v p="$nodes_peak" -v j="$joined_cpu" 'BEGIN { printf "%8s %12.3f %10d %9.3f\n", "nodes", c, p, c / j }'
count_ours "$dir" joined --headless BENCH.CFG
count_ours "$dir" nodes --headless NODES.CFG
awk -v n="$(instructions_in "$dir/callgrind.nodes")" -v j="$(instructions_in "$dir/callgrind.joined")" \
  -v lines=$((nodes * node_lines)) 'BEGIN {
  printf "  instructions (callgrind, no terminal): nodes %.0f (%.1f a line), joined %.0f (%.1f a line), %.3f times\n",
    n, n / lines, j, j / lines, n / j }'
rm -rf "$dir"

echo
echo "Instructions (callgrind) on the $counted_lines-line log: ours = the whole run without a terminal,"
echo "as from cron (the figure of record: it does not vary); on a terminal = the same run through the"
echo "pseudo-terminal; grep = grep -c -F of the 24 phrases; mawk = the counters script."
dir=$scratch/$counted_lines
[[ -s $dir/ACTIVITY.LOG ]] || prepare_log "$counted_lines"
count_ours "$dir" ours --headless
count_ours "$dir" terminal
# The references in the C locale: the log is code page 437 bytes, not text
# in the machine's locale.
counting_into "$dir" grep
LC_ALL=C "${counting[@]}" grep -c -F -f "$source_dir/bench/phrases.txt" "$dir/ACTIVITY.LOG" > "$dir/grep-count.txt"
counting_into "$dir" mawk
awk_counters "$dir" "${counting[@]}"
ours_ir=$(instructions_in "$dir/callgrind.ours")
printf '%6s %16s %10s %10s\n' '' instructions 'a line' 'ours/this'
for name in ours grep mawk; do
  awk -v name="$name" -v n="$counted_lines" -v ir="$(instructions_in "$dir/callgrind.$name")" -v ours="$ours_ir" \
    'BEGIN { printf "%6s %16.0f %10.1f %10.3f\n", name, ir, ir / n, ours / ir }'
done
awk -v n="$counted_lines" -v ir="$(instructions_in "$dir/callgrind.terminal")" \
  -v u="$(field updates "$dir/callgrind-terminal-meter.txt")" \
  'BEGIN { printf "  on a terminal: %.0f, %.1f a line, in %d screen updates (each about 100,000)\n", ir, ir / n, u }'
echo "  grep found $(cat "$dir/grep-count.txt") lines (callgrind's slowness makes more screen updates"
echo "  than a real run, and their number varies); our profile:"
echo "  callgrind_annotate $dir/callgrind.ours"
# A log of calls alone, each a logon line and its "Time Logged:" line: the
# lines that cost the most, a caller's row made of every two.
prepare_log "$counted_lines" --calls-only
dir=$scratch/calls-only-$counted_lines
count_ours "$dir" ours --headless
count_ours "$dir" terminal
awk -v n="$counted_lines" -v ir="$(instructions_in "$dir/callgrind.ours")" \
  -v t="$(instructions_in "$dir/callgrind.terminal")" -v u="$(field updates "$dir/callgrind-terminal-meter.txt")" \
  'BEGIN { printf "  on %d lines of calls alone (a logon and its Time Logged: line each): %.0f, %.1f a line;\n", n, ir, ir / n
    printf "  on a terminal %.0f, %.1f a line, in %d screen updates\n", t, t / n, u }'
echo "  callgrind_annotate $dir/callgrind.ours"

largest=${sizes[${#sizes[@]} - 1]}
dir=$scratch/$largest
echo
echo "The screen of a whole run on the $largest-line log inside tmux (80 x 25):"
socket=$scratch/tmux.socket
rm -f "$dir/tmux-meter.txt"
clear_outputs "$dir"
tmux -S "$socket" -f /dev/null new-session -d -x 80 -y 25 -c "$dir" \
  "$build_dir/bin/pty_meter --marker '$screen_marker' --report tmux-meter.txt -- $build_dir/bin/tolvan30_unpaused BENCH.CFG"
waited=0
while [[ ! -s $dir/tmux-meter.txt ]] && ((waited++ < 600)); do sleep 0.5; done
tmux -S "$socket" kill-server 2> /dev/null || true
rm -f "$socket"
report=$dir/tmux-meter.txt
if [[ ! -s $report ]]; then
  echo "the run inside tmux gave no report" >&2
  exit 1
fi
echo "  bytes sent to the terminal:        $(field bytes "$report")"
echo "  screen updates:                    $(field updates "$report") in $(field seconds "$report") s"
echo "  most updates in one second:        $(field max_per_second "$report") (from the first complete screen on)"
echo "  start to first complete screen:    $(field first_screen_ms "$report") ms"

echo
echo "Micro-benchmarks:"
"$build_dir/bin/micro_bench" --benchmark_min_time=0.5
