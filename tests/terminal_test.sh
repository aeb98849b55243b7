#!/usr/bin/env bash
# The analyser on a real terminal: TOLVAN30 runs in a detached 80 x 25 tmux
# pane on a small configuration and activity log written here; during its
# final four-second pause the pane must show the analyser's screen with its
# colours, and afterwards the main screen with the cursor visible. A second
# run is resized and stopped with Ctrl+C; a third runs with standard output
# not a terminal and must write no escape sequences nor pause; a fourth
# reads Unix line ends and prints the usage and "not configured" as plain
# lines without a terminal, and a fifth shows "not configured" on the main
# screen after the end.
# Usage: terminal_test.sh BIN_DIR SOURCE_DIR
set -u

bin_dir=$(cd "${1:?usage: terminal_test.sh BIN_DIR SOURCE_DIR}" && pwd)
analyser="$bin_dir/TOLVAN30"
[ -x "$analyser" ] || { echo "FAIL: no $analyser"; exit 1; }

source "${BASH_SOURCE[0]%/*}/tmux_support.bash"
start_tmux_test terminal

# ---- the run's files: a configuration (twelve CR LF lines), a log, a header

# Writes the configuration, activity log and header into directory $1.
write_run_files() {
  mkdir -p "$1/HEADERS"
  printf '%s\r\n' ACTIVITY.LOG TODAY.BBS TODAY.RIP 1 'HEADERS\' 'Lakeview Test BBS' 'Pat Sysop' Y \
    'SYSOP TEST' '' '' '' > "$1/TEST.CFG"
  printf '%s\r\n' "${log_lines[@]}" > "$1/ACTIVITY.LOG"
  printf '%s\r\n' 'Welcome to the Lakeview Test BBS' > "$1/HEADERS/TOLVAN1.HDR"
}

log_lines=(
  '14:00 Node 1 activity log for Thursday 03-16-95'
  '14:05 JOHN DOE [2] - LAKEVIEW, OH at 2400 bps'
  '14:06 Read 3 messages in Main Board'
  '14:30 JOHN DOE Time Logged: 25 with 35 left'
  '14:41 MARY ROE [7] - DAYTON, OH at 14400 bps'
  '14:50 MARY ROE Time Logged: 9 with 51 left'
)

# ---- the pane

# Starts TOLVAN30 in directory $1 in a new 80 x 25 pane, with the
# configuration file $2 (TEST.CFG when not given); its exit code goes to
# $1/rc, then the pane's shell waits so that its screen can be read. The
# shell traps SIGINT (not ignores: TOLVAN30 must get the default) so that
# Ctrl+C ends only TOLVAN30.
start_pane() {
  cat > "$work/tmux.conf" << 'EOF'
set -g status off
set -g default-size 80x25
set -g default-terminal tmux-256color
EOF
  tm -f "$work/tmux.conf" new-session -d -s test -x 80 -y 25 \
    "trap : INT; cd '$1' && TERM=tmux-256color '$analyser' ${2:-TEST.CFG}; echo \$? > rc; exec sleep 600"
}

# Waits up to 30 s until the pane shows the text $1.
wait_for_text() {
  for _ in $(seq 300); do
    tm capture-pane -p 2> /dev/null | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  fail "the pane never showed '$1'"
  tm capture-pane -p
  return 1
}

# Waits up to 30 s for the exit code file $1/rc and prints the code.
wait_for_exit() {
  for _ in $(seq 300); do
    [ -s "$1/rc" ] && { cat "$1/rc"; return 0; }
    sleep 0.1
  done
  echo "none"
}

# ---- run 1: the screen during the final pause, then the restored terminal

main_frame='96 46 0'      # 0x3B bright cyan on cyan
settings_text='97 44 0'   # 0x1F white on blue
banner_inside='93 45 0'   # 0x5E yellow on magenta
banner_frame='97 45 0'    # 0x5F white on magenta
shadow='37 40 0'          # 0x07 light grey on black
log_frame='92 44 0'       # 0x1A bright green on blue

run1="$work/run1"
write_run_files "$run1"
start_pane "$run1"
if wait_for_text 'Creation Complete...'; then
  sleep 0.5
  expect "alternate screen and cursor during the pause" "$(tm display -p '#{alternate_on} #{cursor_flag}')" "1 0"
  tm capture-pane -p -e > "$work/screen.txt"
  read_capture "$work/screen.txt"

  # Row 1: the double frame with the title centred in it.
  row1=$(text_at 1 1 80)
  title='[ Tolvane v3.03 ]'
  before=${row1%%"$title"*}
  after=${row1#*"$title"}
  expect "row 1 corners" "${row1:0:1}${row1:79:1}" "╔╗"
  expect "row 1 frame left of the title" "${before:1}" "$(printf '═%.0s' $(seq $((${#before} - 1))))"
  expect "row 1 frame right of the title" "${after%?}" "$(printf '═%.0s' $(seq $((${#after} - 1))))"
  margin=$((${#before} - ${#after}))
  [ "${margin#-}" -le 1 ] || fail "title not centred on row 1: '$row1'"
  expect_sgr_span 1 1 $((${#before})) "$main_frame"
  expect_sgr_span 1 $((${#before} + 1)) $((${#before} + ${#title})) '97 46 0'
  expect "row 25 frame" "$(text_at 25 1 2)$(text_at 25 79 2)" "╚══╝"
  expect "left and right frame, row 10" "$(text_at 10 1 1)$(text_at 10 80 1)" "║║"
  expect_sgr_span 25 1 80 "$main_frame"

  # The settings panel, rows 2-9.
  expect_text 2 3 'Activity Log In Use.: ACTIVITY.LOG' '92 44 0'
  expect_text 3 3 'RIP Output File.....: TODAY.RIP' '96 44 0'
  expect_text 4 3 '@Color Output File..: TODAY.BBS' '93 44 0'
  expect_text 5 3 'Excluding Names.....: SYSOP TEST' '91 44 0'
  expect_text 9 3 'Random Header: HEADERS\TOLVAN1.HDR used' '95 44 0'
  expect_sgr_span 6 2 79 "$settings_text"

  # The completion texts: blinking yellow and blinking white on blue.
  expect_text 7 3 'Scanning Complete...' '93 44 1'
  expect_text 8 3 'Creation Complete...' '97 44 1'

  # The banner box, rows 11-14 columns 5-76, its shadow and the fill around it.
  expect "banner top" "$(text_at 11 5 2)$(text_at 11 75 2)" "╔══╗"
  expect "banner bottom" "$(text_at 14 5 2)$(text_at 14 75 2)" "╚══╝"
  expect "banner sides" "$(text_at 12 5 1)$(text_at 12 76 1)$(text_at 13 5 1)$(text_at 13 76 1)" "║║║║"
  expect_sgr_span 11 5 76 "$banner_frame"
  expect_sgr_span 14 5 76 "$banner_frame"
  banner_row=$(text_at 12 6 70)
  [[ $banner_row == *'Tolvane  v3.03 - BBS Activity Log Analyser'* ]] || fail "banner row 12: '$banner_row'"
  expect_sgr_span 13 6 20 "$banner_inside"
  [[ $(text_at 13 6 70) == *"Today's callers and statistics for your BBS"* ]] || fail "banner row 13: '$(text_at 13 6 70)'"
  for row in 12 13 14 15; do expect_sgr_span "$row" 77 78 "$shadow"; done
  expect_sgr_span 15 7 78 "$shadow"
  expect "shadow keeps the fill" "$(text_at 15 7 3)$(text_at 12 77 2)" "░░░░░"
  expect "no shadow at row 11 column 77, row 15 column 6, row 12 column 79" \
    "$(sgr_at 11 77)/$(sgr_at 15 6)/$(sgr_at 12 79)" "$main_frame/$main_frame/$main_frame"
  row12=$(text_at 12 1 80)
  expect "fill row 10" "$(text_at 10 2 78)" "$(printf '░%.0s' $(seq 78))"

  # The activity log window, rows 17-24, and the echoed lines from row 18.
  row17=$(text_at 17 2 78)
  [[ $row17 == ╔*'[ Activity Log Window ]'*╗ ]] || fail "row 17: '$row17'"
  expect_sgr_span 17 2 10 "$log_frame"
  expect "log window bottom" "$(text_at 24 2 2)$(text_at 24 78 2)" "╚══╝"
  for line in 0 1 2 3 4; do
    expect_text $((18 + line)) 3 "${log_lines[line]}" "$settings_text"
  done
fi

code=$(wait_for_exit "$run1")
expect "exit code" "$code" 0
expect "alternate screen and cursor after the end" "$(tm display -p '#{alternate_on} #{cursor_flag}')" "0 1"
tm capture-pane -p | grep -q 'Tolvane' && fail "the main screen shows the analyser's screen after the end"
tm kill-server 2> /dev/null

# ---- run 2: a resize repaints everything; Ctrl+C restores and ends with 130

run2="$work/run2"
write_run_files "$run2"
start_pane "$run2"
if wait_for_text 'Creation Complete...'; then
  tm resize-window -t test -x 40 -y 12
  sleep 0.3
  tm resize-window -t test -x 80 -y 25
  sleep 0.5
  tm capture-pane -p -e > "$work/resized.txt"
  tm send-keys -t test C-c
  read_capture "$work/resized.txt"
  expect "row 1 after the resize" "$(text_at 1 1 80)" "${row1:-}"
  expect "row 12 after the resize" "$(text_at 12 1 80)" "${row12:-}"
  expect "row 25 after the resize" "$(text_at 25 79 2)" "═╝"
  expect_sgr_span 15 7 78 "$shadow"
fi
code=$(wait_for_exit "$run2")
expect "exit code after Ctrl+C" "$code" 130
expect "alternate screen and cursor after Ctrl+C" "$(tm display -p '#{alternate_on} #{cursor_flag}')" "0 1"
tm kill-server 2> /dev/null

# ---- run 3: standard output not a terminal

run3="$work/run3"
write_run_files "$run3"
started=$(date +%s%N)
(cd "$run3" && "$analyser" TEST.CFG > out.txt 2> err.txt < /dev/null)
code=$?
elapsed_ms=$((($(date +%s%N) - started) / 1000000))
expect "exit code without a terminal" "$code" 0
grep -q $'\e' "$run3/out.txt" && fail "escape sequences in standard output without a terminal"
[ -s "$run3/out.txt" ] && fail "standard output without a terminal is not empty: $(head -c 200 "$run3/out.txt" | od -c | head -3)"
[ -s "$run3/TODAY.BBS" ] || fail "no TODAY.BBS without a terminal"
[ "$elapsed_ms" -lt 1000 ] || fail "the run without a terminal took $elapsed_ms ms: its pauses were not skipped"

# ---- run 4: without a terminal, Unix line ends are read and the usage and
# "not configured" reach the output streams

run4="$work/run4"
write_run_files "$run4"
for file in TEST.CFG ACTIVITY.LOG HEADERS/TOLVAN1.HDR; do
  tr -d '\r' < "$run4/$file" > "$run4/lf" && mv "$run4/lf" "$run4/$file"
done
(cd "$run4" && "$analyser" TEST.CFG > out.txt 2> err.txt < /dev/null)
expect "exit code with Unix line ends" "$?" 0
grep -q 'MARY ROE' "$run4/TODAY.BBS" || fail "the callers of a log with Unix line ends are missing from TODAY.BBS"
grep -q 'Welcome to the Lakeview Test BBS'$'\r$' "$run4/TODAY.BBS" || fail "the header with Unix line ends is not copied line by line"
(cd "$run4" && "$analyser" MISSING.CFG > out.txt 2> err.txt < /dev/null)
expect "exit code when not configured" "$?" 1
expect "standard error when not configured" "$(cat "$run4/err.txt")" \
  "TOLVANE not configured! Create .CFG File! MISSING.CFG was not found."
expect "standard output when not configured" "$(cat "$run4/out.txt")" ""
(cd "$run4" && "$analyser" > out.txt 2> err.txt < /dev/null)
expect "exit code of the usage" "$?" 0
expect "standard output of the usage" "$(cat "$run4/out.txt")" \
  $'.CFG file name not passed on command line!\nUSAGE: TOLVAN30 TOLVAN%WCNODEID%.CFG\nOR...: TOLVAN30 TOLVAN1.CFG etc...'
for option in --help -h --version -V; do
  (cd "$run4" && "$analyser" "$option" > out.txt 2> err.txt < /dev/null)
  expect "exit code of $option" "$?" 0
  grep -q 'Tolvane' "$run4/out.txt" || fail "$option does not tell about Tolvane: $(head -c 200 "$run4/out.txt")"
done
grep -q '^Tolvane v3.03 (build [0-9.]*)$' "$run4/out.txt" || fail "the version line: $(cat "$run4/out.txt")"
# The usage into a full disk is a failed write, for the programs that
# share it, never a done run or an abort.
if [ -w /dev/full ]; then
  for program in TOLVAN30 TVNCONFG; do
    "$bin_dir/$program" --help > /dev/full 2> "$run4/err.txt" < /dev/null
    expect "exit code of $program --help into a full disk" "$?" 101
    expect "report of $program --help into a full disk" "$(cat "$run4/err.txt")" \
      "Runtime error 101 (disk write error) at write of standard output."
  done
fi

# ---- run 5: on a terminal, "not configured" stays readable after the end

run5="$work/run5"
mkdir -p "$run5"
start_pane "$run5" MISSING.CFG
code=$(wait_for_exit "$run5")
expect "exit code when not configured on a terminal" "$code" 1
expect "alternate screen after not configured" "$(tm display -p '#{alternate_on}')" "0"
tm capture-pane -p | grep -qxF 'TOLVANE not configured! Create .CFG File! MISSING.CFG was not found.' ||
  fail "the main screen does not show the not configured line: $(tm capture-pane -p | head -5)"
tm kill-server 2> /dev/null

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed; the screen during the pause was:"
  [ -f "$work/screen.txt" ] && cat "$work/screen.txt"
  exit 1
fi
echo "terminal test passed"
