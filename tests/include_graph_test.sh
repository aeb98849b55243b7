#!/usr/bin/env bash
# The programs' modules include one another one way only: tools/include_graph
# finds no circle in this tree, and does find one planted in a copy of it,
# within a folder, across two, or through a folder within a folder.
# Usage: include_graph_test.sh BIN_DIR SOURCE_DIR
set -u
source "${BASH_SOURCE[0]%/*}/check_support.bash"

source_dir=$(cd "${2:?usage: include_graph_test.sh BIN_DIR SOURCE_DIR}" && pwd)
tool=$source_dir/tools/include_graph

"$tool" "$source_dir" > /dev/null || fail "the programs' includes form a circle"

# The day's figures stand below the two programs that read them, and
# TVNHIST beside the analyser, not on top of it.
for pair in "daily analyser" "daily history" "history analyser" "analyser history"; do
  read -r from to <<< "$pair"
  found=$(grep -rlE "^#include \"$to/" "$source_dir/$from")
  [[ -z $found ]] || fail "$from/ includes $to/: ${found//$source_dir\//}"
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A copy of the tree's headers and source files, every folder of them (the
# build directories left out), which each case plants lines in.
(cd "$source_dir" && find . \( -path './.*' -o -type d -exec test -e '{}/CMakeCache.txt' \; \) -prune -o \
  -type f \( -name '*.h' -o -name '*.cpp' \) -print) | while read -r file; do
  mkdir -p "$work/tree/${file%/*}"
  cp "$source_dir/$file" "$work/tree/$file"
done

# The copy to plant in, made afresh.
fresh_copy() {
  rm -rf "$work/planted" && cp -r "$work/tree" "$work/planted"
}
fresh_copy

# Adds the line $2 to the file $1 of the copy (made when new).
plant() {
  mkdir -p "$work/planted/$(dirname "$1")"
  echo "$2" >> "$work/planted/$1"
}

# The tool must name the circle's modules $1 and $2 in the copy as
# planted; the copy is then made afresh.
expect_circle() {
  local found
  if found=$("$tool" "$work/planted" 2>&1 > /dev/null); then
    fail "a circle through $1 -> $2 was not found"
  elif [[ $found != *"$1"* || $found != *"$2"* ]]; then
    fail "the circle through $1 -> $2 named as: $found"
  fi
  fresh_copy
}

"$tool" "$work/planted" > /dev/null || fail "the copy of the tree holds a circle before any is planted"

plant analyser/rip.cpp '#include "analyser/start.h"'
expect_circle analyser/rip analyser/start
plant platform/files/file_calls.cpp '#include "platform/files/text_writer.h"'
expect_circle platform/files/file_calls platform/files/text_writer
plant platform/system/signals_posix.cpp '#include "platform/terminal/terminal_posix.h"'
expect_circle platform/system/signals_posix platform/terminal/terminal_posix
plant platform/terminal/cells.cpp '#include "screen/windows.h"'
expect_circle platform/terminal/cells screen/windows
plant history/history_file.cpp '#include "history/history.h"'
expect_circle history/history_file history/history
plant daily/classify.cpp '#include "analyser/scan.h"'
expect_circle daily/classify analyser/scan
# A folder within a folder within a folder.
plant platform/text/probe/probe.h '#include "platform/terminal/cells.h"'
plant platform/terminal/cells.cpp '#include "platform/text/probe/probe.h"'
expect_circle platform/text/probe/probe platform/terminal/cells

finish_checks "include graph: no circle"
