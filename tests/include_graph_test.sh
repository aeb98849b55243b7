#!/usr/bin/env bash
# The programs' modules include one another one way only: tools/include_graph
# finds no circle in this tree, and does find one planted in a copy, within
# a folder or across two.
# Usage: include_graph_test.sh BIN_DIR SOURCE_DIR
set -u
source "${BASH_SOURCE[0]%/*}/check_support.bash"

source_dir=$(cd "${2:?usage: include_graph_test.sh BIN_DIR SOURCE_DIR}" && pwd)
tool=$source_dir/tools/include_graph

"$tool" "$source_dir" > /dev/null || fail "the programs' includes form a circle"

planted=$(mktemp -d)
trap 'rm -rf "$planted"' EXIT

# A copy of the product folders with the line $2 added to the file $1;
# the tool must name the circle's modules $3 and $4.
expect_circle() {
  rm -rf "${planted:?}"/*
  local folder
  for folder in platform screen settings analyser editor viewer; do
    mkdir "$planted/$folder"
    cp "$source_dir/$folder"/*.h "$source_dir/$folder"/*.cpp "$planted/$folder/"
  done
  echo "$2" >> "$planted/$1"
  local found
  if found=$("$tool" "$planted" 2>&1 > /dev/null); then
    fail "a circle through $3 -> $4 was not found"
  elif [[ $found != *"$3"* || $found != *"$4"* ]]; then
    fail "the circle through $3 -> $4 named as: $found"
  fi
}

expect_circle analyser/rip.cpp '#include "analyser/start.h"' analyser/rip analyser/start
expect_circle platform/signals_posix.cpp '#include "platform/terminal_posix.h"' platform/signals_posix platform/terminal_posix
expect_circle platform/cells.cpp '#include "screen/windows.h"' platform/cells screen/windows

finish_checks "include graph: no circle"
