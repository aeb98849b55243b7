#!/usr/bin/env bash
# The analyser's modules include one another one way only: tools/include_graph
# finds no circle in this tree, and does find one planted in a copy.
# Usage: include_graph_test.sh BIN_DIR SOURCE_DIR
set -u
source "${BASH_SOURCE[0]%/*}/check_support.bash"

source_dir=$(cd "${2:?usage: include_graph_test.sh BIN_DIR SOURCE_DIR}" && pwd)
tool=$source_dir/tools/include_graph

"$tool" "$source_dir" > /dev/null || fail "the analyser's includes form a circle"

planted=$(mktemp -d)
trap 'rm -rf "$planted"' EXIT
mkdir "$planted/analyser"
cp "$source_dir"/analyser/*.h "$source_dir"/analyser/*.cpp "$planted/analyser/"
echo '#include "analyser/start.h"' >> "$planted/analyser/rip.cpp"
"$tool" "$planted" > /dev/null 2>&1 && fail "a circle through rip -> start was not found"

finish_checks "include graph: no circle"
