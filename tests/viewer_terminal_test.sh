#!/usr/bin/env bash
# TVNVIEW on a real terminal and off it: the bundled example's page in an
# 80 x 25 tmux pane in its colours with the "more" prompt, a key going on
# and Esc leaving, the terminal given back; TVNHIST's week with its hours'
# chart whole on one screen; without a terminal the same
# bytes as --ansi; the usage and the exit codes; a file of many megabytes
# read in little memory.
# Usage: viewer_terminal_test.sh BIN_DIR SOURCE_DIR
set -u

bin_dir=$(cd "${1:?usage: viewer_terminal_test.sh BIN_DIR SOURCE_DIR}" && pwd)
source_dir=$(cd "${2:?usage: viewer_terminal_test.sh BIN_DIR SOURCE_DIR}" && pwd)
viewer="$bin_dir/TVNVIEW"
[ -x "$viewer" ] || { echo "FAIL: no $viewer"; exit 1; }

source "${BASH_SOURCE[0]%/*}/tmux_support.bash"
start_tmux_test viewer

cp -r "$source_dir/examples" "$work/example"
(cd "$work/example" && "$bin_dir/TOLVAN30" TOLVAN1.CFG > /dev/null) || fail "TOLVAN30 on the example"
page=$work/example/TODAY.BBS

# Starts TVNVIEW on the page $1 in a new 80 x 25 pane; its exit code goes to
# $work/rc, then the pane's shell waits so that its screen can be read.
start_pane() {
  rm -f "$work/rc"
  printf '%s\n' 'set -g status off' 'set -g default-size 80x25' 'set -g default-terminal tmux-256color' > "$work/tmux.conf"
  tm -f "$work/tmux.conf" new-session -d -s test -x 80 -y 25 \
    "TERM=tmux-256color '$viewer' '$1'; echo \$? > '$work/rc'; exec sleep 600"
}

# True when row $1 of the pane begins with the text $2.
row_shows() { [[ $(tm capture-pane -p 2> /dev/null | sed -n "$1p") == "$2"* ]]; }

# Waits until row $1 of the pane begins with the text $2.
wait_for_row() {
  poll row_shows "$1" "$2" && return 0
  fail "row $1 never showed '$2'; the pane:"
  tm capture-pane -p
  return 1
}

# Waits for the exit code and prints it.
wait_for_exit() {
  if poll test -s "$work/rc"; then cat "$work/rc"; else echo none; fi
}

capture() {
  tm capture-pane -p -e > "$work/screen.txt"
  read_capture "$work/screen.txt"
}

# Presses key $1 at the prompt and, once row 1 begins with $2, reads the
# next screen as the one named $3; false when it never shows.
next_screen() {
  tm send-keys -t test "$1"
  wait_for_row 1 "$2" || return 1
  capture
  capture_of=$3
}

prompt=' -- More -- any key goes on, Esc or Q leaves '
prompt_text=${prompt% }  # as capture-pane -p gives the row, without its trailing blank

# ---- run 1: three screens of the page, a key after each prompt

start_pane "$page"
if wait_for_row 25 "$prompt_text"; then
  expect "alternate screen and cursor at the prompt" "$(tm display -p '#{alternate_on} #{cursor_flag}')" "1 0"
  capture
  capture_of="screen 1"
  expect_text 1 1 '╔═══' '34 40 0'
  expect_text 2 2 '                   G U L L W I N G' '97 44 0'
  expect_text 10 5 'N' '97 44 0'
  expect_text 10 15 'C' '97 41 0'
  expect_text 10 36 'X' '91 40 0'
  expect_text 10 55 'S' '93 45 0'
  expect_text 14 1 '║' '34 40 0'
  expect_text 14 2 '00:12' '92 40 0'
  expect_text 14 8 'WALLACE PENDERGRAST' '96 40 0'
  expect_text 17 78 'X' '91 40 1'
  expect_text 24 2 '08:05' '92 40 0'
  expect_text 25 1 "$prompt" '93 40 0'
  if next_screen Space '║08:52' "screen 2"; then
    expect_text 1 8 'WINIFRED ASHCOMBE' '93 45 0'
    expect_text 25 1 "$prompt" '93 40 0'
  fi
  if next_screen Enter '║22:07' "screen 3"; then
    # The page's own @PAUSE@ after its last line, 22 rows down.
    expect "the last lines" "$(text_at 22 1 80 | sed 's/ *$//')" \
      "$(printf '%*s' 14 '')Callers, speeds and events from today's activity log"
    expect_text 25 1 "$prompt" '93 40 0'
    tm send-keys -t test x
  fi
fi
capture_of=""
expect "exit code after the last key" "$(wait_for_exit)" 0
expect "alternate screen and cursor after the end" "$(tm display -p '#{alternate_on} #{cursor_flag}')" "0 1"
tm kill-server 2> /dev/null

# ---- run 2: Esc at the first prompt leaves

start_pane "$page"
if wait_for_row 25 "$prompt_text"; then
  tm send-keys -t test Escape
fi
expect "exit code after Esc" "$(wait_for_exit)" 0
expect "alternate screen after Esc" "$(tm display -p '#{alternate_on}')" "0"
tm kill-server 2> /dev/null

# ---- run 3: TVNHIST's week, its hours' chart whole on the second screen
# (the first screen ends full with the page's own @PAUSE@, and the key
# there goes on to a fresh screen, with no second prompt)

row_holds() { [[ $(tm capture-pane -p 2> /dev/null | sed -n "$1p") == *"$2"* ]]; }
(cd "$work/example" && "$bin_dir/TVNHIST" -o WEEK.BBS TOLVAN1.CFG) || fail "TVNHIST on the example"
start_pane "$work/example/WEEK.BBS"
if wait_for_row 25 "$prompt_text"; then
  capture
  capture_of="week, screen 1"
  expect_text 8 1 '╔═══' '34 40 0'
  expect "week, screen 1: the rows under the table" "$(text_at 22 1 80)$(text_at 23 1 80)$(text_at 24 1 80)" \
    "$(printf '%*s' 240 '')"
  tm send-keys -t test Space
  if poll row_holds 1 'Calls by the Hour'; then
    capture
    capture_of="week, screen 2"
    expect_text 2 1 '╔═══' '34 40 0'
    for row in $(seq 3 10); do expect_text "$row" 1 '║' '34 40 0'; done
    expect_text 3 2 '   3' '97 40 0'
    expect_text 11 6 ' 00 01 02' '93 40 0'
    expect_text 11 76 '23' '93 40 0'
    expect_text 11 79 '║' '34 40 0'
    expect_text 12 1 '╚═══' '34 40 0'
    expect_text 25 1 "$prompt" '93 40 0'
  else
    fail "the hours' chart never showed at the top of the second screen; the pane:"
    tm capture-pane -p
  fi
  tm send-keys -t test x
fi
capture_of=""
expect "exit code after the week" "$(wait_for_exit)" 0
tm kill-server 2> /dev/null

# ---- without a terminal: the ANSI file

"$viewer" "$page" > "$work/plain.ans" < /dev/null
expect "exit code without a terminal" "$?" 0
"$viewer" --ansi "$page" > "$work/asked.ans"
cmp -s "$work/plain.ans" "$work/asked.ans" || fail "without a terminal the output is not that of --ansi"
tail -c 128 "$work/asked.ans" | head -c 7 | grep -q SAUCE00 || fail "no SAUCE record at the end of the ANSI file"

# ---- -o and --config: the same bytes into a file; whose page it is

printf 'yesterday' > "$work/OUT.ANS"
"$viewer" --ansi -o "$work/OUT.ANS" "$page" > "$work/out.txt"
expect "exit code of -o" "$?" 0
cmp -s "$work/OUT.ANS" "$work/asked.ans" || fail "-o does not write the bytes of standard output"
[ -s "$work/out.txt" ] && fail "-o writes on standard output"
"$viewer" --config "$work/example/TOLVAN1.CFG" --output "$work/OUT.ANS" "$page"
expect "the SAUCE group and author of --config" "$(tail -c 86 "$work/OUT.ANS" | head -c 40 | sed 's/  */ /g')" \
  "$(sed -n '7s/\r$//p' "$work/example/TOLVAN1.CFG" | cut -c 1-20) $(sed -n '6s/\r$//p' "$work/example/TOLVAN1.CFG" | cut -c 1-20)"

# ---- write failures: 101 and its report, never a signal's death, and the
# old file of -o kept with nothing beside it

printf 'yesterday' > "$work/OUT.ANS"
(ulimit -f 4 && exec "$viewer" --ansi -o "$work/OUT.ANS" "$page" > "$work/out.txt" 2> "$work/err.txt")
expect "exit code of -o past the file size limit" "$?" 101
expect "report of -o past the file size limit" "$(cat "$work/err.txt")" "Runtime error 101 (disk write error) at write of $work/OUT.ANS."
expect "-o past the file size limit: the old file" "$(cat "$work/OUT.ANS")" yesterday
expect "-o past the file size limit: files beside it" "$(ls -A "$work" | grep -c 'OUT.ANS')" 1
(ulimit -f 4 && exec "$viewer" --ansi "$page" > "$work/limited.ans" 2> "$work/err.txt")
expect "exit code of standard output past the file size limit" "$?" 101
expect "report of standard output past the file size limit" "$(cat "$work/err.txt")" \
  "Runtime error 101 (disk write error) at write of standard output."
for _ in $(seq 100); do cat "$page"; done > "$work/long.bbs"
# A reader that goes early is no fault: the end of a program killed by
# SIGPIPE, quiet, as cat's; into a file, -o keeps its safe replacement.
"$viewer" --ansi "$work/long.bbs" 2> "$work/err.txt" | head -c 1 > /dev/null
expect "exit code into a closed pipe" "${PIPESTATUS[0]}" 141
expect "report into a closed pipe" "$(cat "$work/err.txt")" ""
"$viewer" --utf8 --plain "$work/long.bbs" 2> "$work/err.txt" | head -1 > /dev/null
expect "exit code of --utf8 --plain into head -1" "${PIPESTATUS[0]}" 141
expect "report of --utf8 --plain into head -1" "$(cat "$work/err.txt")" ""
python3 -c 'import subprocess, sys
viewer, page = sys.argv[1:]
child = subprocess.Popen([viewer, "--ansi", page], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
child.stdout.read(1)
child.stdout.close()
print(child.wait())' "$viewer" "$work/long.bbs" > "$work/status.txt"
expect "a closed pipe: the death of SIGPIPE for a parent that waits" "$(cat "$work/status.txt")" -13

# ---- the usage and the exit codes

for arguments in "" "--help" "-h"; do
  "$viewer" $arguments > "$work/out.txt" 2> "$work/err.txt"
  expect "exit code of '$arguments'" "$?" 0
  grep -q '^Usage: TVNVIEW' "$work/out.txt" || fail "'$arguments' gives no usage on standard output"
  [ -s "$work/err.txt" ] && fail "'$arguments' writes on standard error"
done
for arguments in --version -V; do
  "$viewer" $arguments > "$work/out.txt" 2> "$work/err.txt"
  expect "exit code of '$arguments'" "$?" 0
  grep -qx 'Tolvane v3.03 (build [0-9.]*)' "$work/out.txt" || fail "'$arguments' gives no version line"
done
# A wrong command line: first the line that says what is wrong, then the
# usage, on standard error ("P" stands for the page's path).
wrong_command_lines=(
  "--bogus P|there is no option --bogus"
  "--plain P|--plain goes only with --utf8"
  "--html --plain P|--plain goes only with --utf8"
  "--ansi --html P|--ansi and --html do not go together"
  "--utf8 P --ansi|--utf8 and --ansi do not go together"
  "--ansi|FILE is not named"
  "P P|one FILE only, not also P"
  "P -o|-o needs a value"
  "--config P|FILE is not named"
  "--output|--output needs a value"
  "--config|--config needs a value"
)
for case in "${wrong_command_lines[@]}"; do
  arguments=${case%%|*}
  arguments=${arguments//P/$page}
  reason=${case#*|}
  reason=${reason//P/$page}
  "$viewer" $arguments > "$work/out.txt" 2> "$work/err.txt"
  expect "exit code of '$arguments'" "$?" 1
  expect "the reason of '$arguments'" "$(head -n 1 "$work/err.txt")" "$reason"
  expect "the usage after the reason of '$arguments'" "$(sed -n 2p "$work/err.txt")" \
    "TVNVIEW shows a display file of TOLVAN30 as the callers see it, or writes"
  [ -s "$work/out.txt" ] && fail "'$arguments' writes on standard output"
done
"$viewer" --html "$work/NOPE.BBS" > "$work/out.txt" 2> "$work/err.txt"
expect "exit code of a missing file" "$?" 2
expect "report of a missing file" "$(cat "$work/err.txt")" "Runtime error 2 (file not found) at open of $work/NOPE.BBS."
[ -s "$work/out.txt" ] && fail "a missing file writes on standard output"

# ---- 40 MB of page in a process limited to 64 MB of address space

for _ in $(seq 1000); do cat "$page"; done > "$work/big.bbs"
for format in --ansi --utf8 --html; do
  (ulimit -v 65536 && "$viewer" $format "$work/big.bbs" > "$work/big.out")
  expect "exit code of $format on $(stat -c %s "$work/big.bbs") bytes" "$?" 0
done
expect "the big page's last line" "$(tail -n 5 "$work/big.out" | head -n 1 | sed 's/<[^>]*>//g; s/ *$//')" \
  "$(printf '%*s' 14 '')Callers, speeds and events from today's activity log"

finish_checks "all viewer terminal checks passed"
