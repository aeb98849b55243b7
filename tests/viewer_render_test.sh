#!/usr/bin/env bash
# TVNVIEW's pages in real renderers: the bundled example's page as an ANSI
# file drawn by ansilove, and as HTML drawn by headless Chromium; at chosen
# cells the pictures must show the VGA colours the page's codes ask for
# (render_colours.py). The ansilove picture is kept as
# viewer_example.png in the working directory (the one in docs/).
# Usage: viewer_render_test.sh BIN_DIR SOURCE_DIR
set -u
source "${BASH_SOURCE[0]%/*}/check_support.bash"

bin_dir=$(cd "${1:?usage: viewer_render_test.sh BIN_DIR SOURCE_DIR}" && pwd)
source_dir=$(cd "${2:?usage: viewer_render_test.sh BIN_DIR SOURCE_DIR}" && pwd)
for tool in ansilove chromium python3; do
  command -v "$tool" > /dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/tolvane-render.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The example's page, made by the analyser in a copy of the example.
cp -r "$source_dir/examples" "$work/example"
(cd "$work/example" && "$bin_dir/TOLVAN30" TOLVAN1.CFG > /dev/null) || fail "TOLVAN30 on the example"
page=$work/example/TODAY.BBS

# ---- ANSI through ansilove: 8 x 16 pixels a cell from the top-left.
"$bin_dir/TVNVIEW" --ansi "$page" > "$work/today.ans" || fail "TVNVIEW --ansi exit code $?"
ansilove -q -o "$work/today.png" "$work/today.ans" > /dev/null || fail "ansilove exit code $?"
python3 "$source_dir/tests/render_colours.py" "$page" "$work/today.png" 0,0,8,16 || fail "colours drawn by ansilove"
cp "$work/today.png" viewer_example.png 2> /dev/null

# ---- HTML through Chromium: 8 pixels of padding, 20px DejaVu Sans Mono
# (1233/2048 of the size wide) and lines of 1.15 times the size.
"$bin_dir/TVNVIEW" --html "$page" > "$work/today.html" || fail "TVNVIEW --html exit code $?"
sandbox=()
((EUID == 0)) && sandbox=(--no-sandbox)
timeout 120 chromium --headless "${sandbox[@]}" --disable-gpu --disable-quic --no-first-run \
  --disable-background-networking --disable-component-update --disable-sync \
  --user-data-dir="$work/profile" --hide-scrollbars --window-size=1000,1700 \
  --screenshot="$work/today-html.png" "file://$work/today.html" > "$work/chromium.log" 2>&1
[ -s "$work/today-html.png" ] || { fail "Chromium made no screenshot"; cat "$work/chromium.log"; }
[ -s "$work/today-html.png" ] &&
  { python3 "$source_dir/tests/render_colours.py" "$page" "$work/today-html.png" 8,8,12.041,23 || fail "colours drawn by Chromium"; }

finish_checks "all render checks passed"
