#!/usr/bin/env bash
# Eight analysers started at once in one directory, each with its own
# configuration, log and display files: they take turns with WORK.DAT, so
# every run ends with 0 and every page is the one its log gives alone.
# Usage: nodes_test.sh BIN_DIR SOURCE_DIR
set -u
source "${BASH_SOURCE[0]%/*}/check_support.bash"

bin_dir=$(cd "${1:?usage: nodes_test.sh BIN_DIR SOURCE_DIR}" && pwd)
analyser="$bin_dir/TOLVAN30"
[ -x "$analyser" ] || { echo "FAIL: no $analyser"; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/tolvane-nodes.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

# Lines that are only echoed, so that the runs are long enough to meet.
yes '14:31 Read 3 messages in Main Board' | head -n 200000 | sed 's/$/\r/' > filler

# Node n: its own callers, n + 2 of them, around the filler.
for node in 1 2 3 4 5 6 7 8; do
  printf '%s\r\n' "NODE$node.LOG" "NODE$node.BBS" "NODE$node.RIP" 1 'HDR\' "Node $node BBS" 'Pat Sysop' Y \
    '' '' '' '' > "NODE$node.CFG"
  {
    for call in $(seq $((node + 2))); do
      printf '%s\r\n' "14:05 CALLER $node-$call [2] - TOWN $node at 2400 bps" \
        "14:30 CALLER $node-$call Time Logged: $call with 35 left"
      [ "$call" = 2 ] && cat filler
    done
  } > "NODE$node.LOG"
done

# Each node alone first: the pages to expect.
for node in 1 2 3 4 5 6 7 8; do
  "$analyser" "NODE$node.CFG" > /dev/null 2>&1 < /dev/null || fail "node $node alone: exit code $?"
  mv "NODE$node.BBS" "expected$node.bbs"
  rm -f "NODE$node.RIP"
done

# All eight at once.
pids=()
for node in 1 2 3 4 5 6 7 8; do
  "$analyser" "NODE$node.CFG" > "out$node" 2>&1 < /dev/null &
  pids+=($!)
done
for node in 1 2 3 4 5 6 7 8; do
  wait "${pids[node - 1]}"
  code=$?
  [ "$code" = 0 ] || fail "node $node: exit code $code: $(cat "out$node")"
  cmp -s "NODE$node.BBS" "expected$node.bbs" || fail "node $node: NODE$node.BBS is not its own page"
  tail -n +7 "NODE$node.RIP" | cmp -s - "expected$node.bbs" || fail "node $node: NODE$node.RIP is not its own page"
done
[ -e WORK.DAT ] && fail "WORK.DAT left behind"

finish_checks "nodes test passed"
