#!/usr/bin/env bash
# The analyser's benchmark: whole runs over generated activity logs of
# 10,000, 1,000,000 and 10,000,000 lines beside two references measured on
# the same files, then the screen output of a run inside tmux, then the
# micro-benchmarks.
#
#   bench/run.sh [BUILD_DIR]        (default: build/bench)
#
# BENCH_SIZES (line counts) and BENCH_RUNS (runs of each timing, the best
# is shown; default 3) may be set in the environment. Logs and the files
# written go to BUILD_DIR/scratch; the largest log and its files take about
# 1.3 GB.
set -euo pipefail

source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=$(realpath -m "${1:-$source_dir/build/bench}")
scratch=$build_dir/scratch
read -r -a sizes <<< "${BENCH_SIZES:-10000 1000000 10000000}"
runs=${BENCH_RUNS:-3}
seed=1995
# Text of the last part of the analyser's screen to be drawn at start-up.
screen_marker="Activity Log Window"

# mawk for the reference, Google Benchmark, tmux for the terminal run.
install_missing() {
  local missing=()
  command -v mawk > /dev/null || missing+=(mawk)
  command -v tmux > /dev/null || missing+=(tmux)
  dpkg -s libbenchmark-dev > /dev/null 2>&1 || missing+=(libbenchmark-dev)
  if ((${#missing[@]} > 0)); then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" > /dev/null
  fi
}

# The twelve configuration lines, DOS text; no header file, nobody excluded.
write_config() {
  printf '%s\r\n' ACTIVITY.LOG TODAY.BBS TODAY.RIP 1 'HEADERS\' 'Bench BBS' 'Bench Sysop' Y '' '' '' '' > "$1"
}

# Wall-clock seconds of the command, to the millisecond.
seconds_of() {
  local start end
  start=$(date +%s%N)
  "$@"
  end=$(date +%s%N)
  echo $(((end - start) / 1000000)) | awk '{ printf "%.3f", $1 / 1000 }'
}

# The smaller of two numbers.
least() { awk -v a="$1" -v b="$2" 'BEGIN { print (b == "" || a + 0 < b + 0) ? a : b }'; }

# The value that follows NAME in a pty_meter report.
field() { awk -v name="$1" '{ for (i = 1; i < NF; i += 2) if ($i == name) print $(i + 1) }' "$2"; }

# One analyser run through the pseudo-terminal meter, its files written anew.
analyser_run() {
  local dir=$1 report=$2
  rm -f "$dir"/TODAY.BBS "$dir"/TODAY.RIP "$dir"/WORK.DAT
  sync
  (cd "$dir" && "$build_dir/bin/pty_meter" --marker "$screen_marker" --report "$report" -- \
    "$build_dir/bin/tolvan30_unpaused" BENCH.CFG)
}

floor_copies() {
  local dir=$1
  cat "$dir/ACTIVITY.LOG" > /dev/null
  for copy in 1 2 3; do cp "$dir/TODAY.BBS" "$dir/COPY$copy.BBS"; done
}

floor_run() {
  local dir=$1
  rm -f "$dir"/COPY?.BBS
  sync
  seconds_of floor_copies "$dir"
  rm -f "$dir"/COPY?.BBS
}

awk_counters() { mawk -f "$source_dir/bench/counters.awk" "$1/ACTIVITY.LOG" > "$1/awk-counters.txt"; }
awk_run() { seconds_of awk_counters "$1"; }

install_missing
cmake -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DTOLVANE_BENCH=ON -DTOLVANE_TESTS=OFF > /dev/null
cmake --build "$build_dir" --target generate_log tolvan30_unpaused pty_meter micro_bench -j "$(nproc)" > /dev/null

echo "Whole runs (best of $runs): ours = the analyser's work without its pauses, floor = cat of the"
echo "log and three cp of the colour file, awk = mawk computing the 24 counters alone."
printf '%11s %12s %8s %8s %8s %11s %9s %12s %9s\n' lines bytes ours_s floor_s awk_s ours/floor ours/awk \
  lines/s peak_kib
declare -A per_line
for lines in "${sizes[@]}"; do
  dir=$scratch/$lines
  rm -rf "$dir"
  mkdir -p "$dir"
  "$build_dir/bin/generate_log" "$lines" "$seed" > "$dir/ACTIVITY.LOG"
  write_config "$dir/BENCH.CFG"
  bytes=$(wc -c < "$dir/ACTIVITY.LOG")
  ours='' floor='' awk_s='' peak=0
  for ((run = 1; run <= runs; run++)); do
    analyser_run "$dir" "$dir/meter.txt"
    if [[ $(field exit "$dir/meter.txt") != 0 ]]; then
      echo "the analyser failed on $dir: $(cat "$dir/meter.txt")" >&2
      exit 1
    fi
    ours=$(least "$(field seconds "$dir/meter.txt")" "$ours")
    peak=$(awk -v a="$peak" -v b="$(field peak_rss_kib "$dir/meter.txt")" 'BEGIN { print (b > a) ? b : a }')
    floor=$(least "$(floor_run "$dir")" "$floor")
    awk_s=$(least "$(awk_run "$dir")" "$awk_s")
  done
  per_line[$lines]=$(awk -v s="$ours" -v n="$lines" 'BEGIN { printf "%.1f", s * 1e9 / n }')
  awk -v n="$lines" -v b="$bytes" -v o="$ours" -v f="$floor" -v a="$awk_s" -v p="$peak" 'BEGIN {
    printf "%11d %12d %8.3f %8.3f %8.3f %11.2f %9.2f %12.0f %9d\n", n, b, o, f, a, o / f, o / a, n / o, p }'
done
for lines in "${sizes[@]}"; do echo "  ${per_line[$lines]} ns a line at $lines lines"; done

largest=${sizes[${#sizes[@]} - 1]}
dir=$scratch/$largest
echo
echo "The screen of a whole run on the $largest-line log inside tmux (80 x 25):"
socket=$scratch/tmux.socket
rm -f "$dir/tmux-meter.txt" "$dir"/TODAY.BBS "$dir"/TODAY.RIP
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
