#!/usr/bin/env bash
# TVNHIST's HTML page and JSON document over a history of the last days and
# a log with hostile callers (check_history_html.py): every element closed,
# the texts escaped, the table's figures, the bars and the callers those of
# the history and the JSON; then the page drawn by headless Chromium at 1280
# and 390 pixels wide, without overflow and with its charts. The wide
# picture is kept as history_html_example.png in the working directory (the
# one in docs/).
# Usage: tvnhist_html_test.sh BIN_DIR SOURCE_DIR
set -u
source "${BASH_SOURCE[0]%/*}/check_support.bash"

bin_dir=$(cd "${1:?usage: tvnhist_html_test.sh BIN_DIR SOURCE_DIR}" && pwd)
source_dir=$(cd "${2:?usage: tvnhist_html_test.sh BIN_DIR SOURCE_DIR}" && pwd)
for tool in chromium python3; do
  command -v "$tool" > /dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/tolvane-history-html.XXXXXX")
trap 'rm -rf "$work"' EXIT
results=$PWD
cp -r "$source_dir/examples/." "$work/"
cd "$work" || exit 1

# The example's log with hostile callers after it, a BBS's name with markup
# and an escape byte in the configuration, and a history of five of the six
# days before today (one of them without calls).
sed -i $'6s/.*/Gullwing <Harbour> "\e[2J" BBS\r/' TOLVAN1.CFG
printf '%s\r\n' '23:40 <script>alert(1)</script> [2] - "&'"'"' at 14400 bps' '23:41 New user added' \
  '23:50 X Time Logged: 10 with 50 left' '23:52 A&amp;B [1] - <b>TOWN</b> at 2400 bps' \
  '23:59 X Time Logged: 7 with 3 left' >> ACTIVITY.LOG
python3 - "$source_dir/tests/fixtures/history/history.his" << 'PY'
import datetime, sys
header = open(sys.argv[1]).readline().strip()
today = datetime.date.today()
with open('TOLVANE.HIS', 'w', newline='') as history:
    history.write(header + '\r\n')
    for back, calls in ((6, 12), (4, 30), (3, 0), (2, 21), (1, 7)):
        counts = [0] * 48
        counts[2], counts[11], counts[15], counts[18], counts[19] = calls, calls, calls // 3, calls // 4, calls
        counts[24 + 9], counts[24 + 20] = calls - calls // 2, calls // 2
        date = (today - datetime.timedelta(days=back)).isoformat()
        history.write(','.join([date] + [str(count) for count in counts]) + '\r\n')
PY

"$bin_dir/TVNHIST" --html -o DAYS.HTM TOLVAN1.CFG > out 2> err
expect "html: exit code" "$?" 0
expect "html: output" "$(cat out err)" ""
"$bin_dir/TVNHIST" --json TOLVAN1.CFG > days.json 2> err
expect "json: exit code" "$?" 0
python3 "$source_dir/tests/check_history_html.py" page DAYS.HTM TOLVANE.HIS days.json || fail "the page's checks"
grep -qF '&lt;script&gt;alert(1)&lt;/script&gt;' DAYS.HTM || fail "the hostile name is not escaped"
grep -qF '<h1>Gullwing &lt;Harbour&gt; "←[2J" BBS</h1>' DAYS.HTM || fail "the BBS's name is not escaped"
python3 - days.json << 'PY' || fail "json: the hostile callers"
import json, sys
calls = json.load(open(sys.argv[1]))['callers']['calls']
assert calls[-2]['name'] == '<script>alert(1)</script>' and calls[-2]['place'] == '"&\'', calls[-2]
assert calls[-2]['marks'] == ['newUser'] and calls[-2]['node'] is None, calls[-2]
assert calls[-1]['name'] == 'A&amp;B' and calls[-1]['place'] == '<b>TOWN</b>', calls[-1]
PY
"$bin_dir/TVNHIST" --html TOLVAN1.CFG > stdout.htm
cmp -s <(grep -v '; made ' stdout.htm) <(grep -v '; made ' DAYS.HTM) || fail "html: standard output differs from -o"

# Drawn by Chromium, as light as a browser is by default.
sandbox=()
((EUID == 0)) && sandbox=(--no-sandbox)
for width in 1280 390; do
  rm -rf profile
  timeout 120 chromium --headless "${sandbox[@]}" --disable-gpu --disable-quic --no-first-run \
    --disable-background-networking --disable-component-update --disable-sync \
    --user-data-dir="$work/profile" --hide-scrollbars --window-size="$width,2600" \
    --screenshot="$work/days-$width.png" "file://$work/DAYS.HTM" > chromium.log 2>&1
  if [ -s "days-$width.png" ]; then
    python3 "$source_dir/tests/check_history_html.py" picture "days-$width.png" || fail "the picture at $width px"
  else
    fail "Chromium made no screenshot at $width px"
    cat chromium.log
  fi
done
cp days-1280.png "$results/history_html_example.png" 2> /dev/null

finish_checks "all TVNHIST HTML checks passed"
