#!/usr/bin/env bash
# Times whole analyser runs over generated activity logs of two sizes, with
# wc -l over the same file beside it as the floor of merely reading it.
#
#   bench/run.sh [BUILD_DIR]        (default: build/bench)
#
# Logs, configurations and the display files written go to BUILD_DIR/scratch.
set -euo pipefail

source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=$(realpath -m "${1:-$source_dir/build/bench}")
scratch=$build_dir/scratch
sizes=(10000 1000000)
seed=1995

cmake -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DTOLVANE_BENCH=ON > /dev/null
cmake --build "$build_dir" --target generate_log analyser_bench -j "$(nproc)" > /dev/null

# The twelve configuration lines, DOS text; no header file, nobody excluded.
write_config() {
  printf '%s\r\n' ACTIVITY.LOG TODAY.BBS TODAY.RIP 1 'HEADERS\' 'Bench BBS' 'Bench Sysop' Y '' '' '' '' > "$1"
}

TIMEFORMAT=%R
printf '%10s %12s %12s %10s %14s\n' lines bytes analyser_s wc_l_s peak_rss_kib
for lines in "${sizes[@]}"; do
  dir=$scratch/$lines
  rm -rf "$dir"
  mkdir -p "$dir"
  "$build_dir/bin/generate_log" "$lines" "$seed" > "$dir/ACTIVITY.LOG"
  write_config "$dir/BENCH.CFG"
  bytes=$(wc -c < "$dir/ACTIVITY.LOG")
  wc_seconds=$( { time wc -l "$dir/ACTIVITY.LOG" > /dev/null; } 2>&1 )
  # Its own process for each size, so the peak memory is that size's.
  result=$(cd "$dir" && "$build_dir/bin/analyser_bench" BENCH.CFG)
  read -r _ analyser_seconds _ peak_kib <<< "$result"
  printf '%10s %12s %12s %10s %14s\n' "$lines" "$bytes" "$analyser_seconds" "$wc_seconds" "$peak_kib"
done
