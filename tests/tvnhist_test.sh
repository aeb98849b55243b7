#!/usr/bin/env bash
# TVNHIST as a program: its usage and exit codes, the page on standard
# output (CR LF, ending in @PAUSE@), the JSON document, a failed write of
# standard output, and the same little memory for a log of 10,000 lines as
# for one of 1,000,000, for the page, the HTML page and the JSON.
# Usage: tvnhist_test.sh BIN_DIR SOURCE_DIR
set -u
source "${BASH_SOURCE[0]%/*}/check_support.bash"

bin_dir=$(cd "${1:?usage: tvnhist_test.sh BIN_DIR SOURCE_DIR}" && pwd)
source_dir=$(cd "${2:?usage: tvnhist_test.sh BIN_DIR SOURCE_DIR}" && pwd)
history="$bin_dir/TVNHIST"
[ -x "$history" ] || { echo "FAIL: no TVNHIST in $bin_dir"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$source_dir/examples/." "$work/"
cd "$work" || exit 1

# The usage: on standard output without an argument, on standard error and
# exit 1 for a wrong command line.
"$history" > out 2> err
expect "no argument: exit code" "$?" 0
grep -q '^Usage: TVNHIST \[--days N\]' out || fail "no argument: no usage on standard output"
expect "no argument: standard error" "$(cat err)" ""
# Each with the line that says what is wrong first, then the usage.
wrong_command_lines=(
  "--days 0 TOLVAN1.CFG|--days must be 1 to 31, not 0"
  "--days 32 TOLVAN1.CFG|--days must be 1 to 31, not 32"
  "--days seven TOLVAN1.CFG|--days must be 1 to 31, not seven"
  "--json -o X.BBS TOLVAN1.CFG|-o and --json do not go together"
  "--html --json TOLVAN1.CFG|--html and --json do not go together"
  "--days|--days needs a value"
  "TOLVAN1.CFG --history|--history needs a value"
  "--bogus TOLVAN1.CFG|there is no option --bogus"
  "--days 7|the configuration file is not named"
  "TOLVAN1.CFG OTHER.CFG|one configuration file only, not also OTHER.CFG"
  "--date 2999-01-01 TOLVAN1.CFG|--date must be a real day not after today, as YYYY-MM-DD, not 2999-01-01"
  "--date 2026-02-29 TOLVAN1.CFG|--date must be a real day not after today, as YYYY-MM-DD, not 2026-02-29"
  "--date TOLVAN1.CFG|--date must be a real day not after today, as YYYY-MM-DD, not TOLVAN1.CFG"
)
for case in "${wrong_command_lines[@]}"; do
  arguments=${case%%|*}
  # shellcheck disable=SC2086
  "$history" $arguments > out 2> err
  expect "$arguments: exit code" "$?" 1
  expect "$arguments: standard output" "$(cat out)" ""
  expect "$arguments: the reason" "$(head -n 1 err)" "${case#*|}"
  expect "$arguments: the usage after it" "$(sed -n 2p err)" "TVNHIST - the Tolvane history of the last days"
done
"$history" "" > out 2> err
expect "an empty name: exit code" "$?" 1
expect "an empty name: the reason" "$(head -n 1 err)" "the configuration file's name is empty"
[ ! -e TOLVANE.HIS ] || fail "a wrong command line kept a history"
"$history" --version | grep -qE '^Tolvane v3\.03 \(build [0-9.]+\)$' || fail "--version: no version line"
"$history" --help | grep -q '^Exit codes:' || fail "--help: no exit codes"
"$history" MISSING.CFG > out 2> err
expect "not configured: exit code" "$?" 1
expect "not configured: standard error" "$(cat err)" "TOLVANE not configured! Create .CFG File! MISSING.CFG was not found."

# The page on standard output, every line ended by CR LF.
"$history" TOLVAN1.CFG > page 2> err
expect "page: exit code" "$?" 0
expect "page: standard error" "$(cat err)" ""
expect "page: lines not ended by CR LF" "$(grep -vc $'\r$' page)" 0
expect "page: its last line" "$(tail -n 1 page)" $'@PAUSE@\r'
(($(wc -l < page) <= 46)) || fail "page: more than 46 lines at 7 days"
"$bin_dir/TVNVIEW" --utf8 --plain page | grep -q 'Calls by the Hour' || fail "page: TVNVIEW shows no hours' chart"
[ -s TOLVANE.HIS ] || fail "page: no history kept"

# The JSON document: the day just kept, its calls those of its hours.
"$history" --json TOLVAN1.CFG > json
expect "json: exit code" "$?" 0
python3 - json << 'PY' || fail "json: $(cat json)"
import json, sys
document = json.load(open(sys.argv[1]))
days = document["days"]
assert len(days) == 1 and len(days[0]["hours"]) == 24, days
assert days[0]["totalCalls"] == sum(days[0]["hours"]) > 0, days[0]
assert document["localLogonsShown"] is True
PY

# A failed write of standard output: the page, and the usage of --help.
if [ -w /dev/full ]; then
  for arguments in TOLVAN1.CFG "--html TOLVAN1.CFG" "--json TOLVAN1.CFG" --help; do
    # shellcheck disable=SC2086
    "$history" $arguments > /dev/full 2> err
    expect "full, $arguments: exit code" "$?" 101
    expect "full, $arguments: the report" "$(cat err)" "Runtime error 101 (disk write error) at write of standard output."
  done
fi

# The peak memory of a run on a log of $1 lines, in KiB, with the
# options after it: the HTML page and the JSON hold no more than a call of
# the log at a time.
peak_memory() {
  "$bin_dir/generate_log" "$1" 7 > ACTIVITY.LOG
  python3 -c '
import resource, subprocess, sys
subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, check=True)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)' "$history" "${@:2}" TOLVAN1.CFG
}
if [ -x "$bin_dir/generate_log" ]; then
  for output in "-o WEEK.BBS" "--html -o DAYS.HTM" "--json"; do
    # shellcheck disable=SC2086
    small=$(peak_memory 10000 $output)
    # shellcheck disable=SC2086
    large=$(peak_memory 1000000 $output)
    ((large - small < 512)) || fail "memory, $output: $small KiB for 10,000 lines, $large KiB for 1,000,000"
  done
fi

finish_checks "All TVNHIST checks passed"
