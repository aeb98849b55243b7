#!/usr/bin/env bash
# The configuration editor on a real terminal: every case runs TVNCONFG in
# its own detached 80 x 25 tmux session, all cases at the same time (each
# save pauses five seconds). Keys and raw mouse reports go in with
# send-keys; the form is read back with capture-pane, colours too, and
# the file written is compared byte for byte. After every exit the pane
# must be back on its main screen with the cursor shown and the mouse off.
# A last case runs without a terminal: keys from a pipe, output to a file.
# Usage: editor_terminal_test.sh BIN_DIR SOURCE_DIR
set -u

bin_dir=$(cd "${1:?usage: editor_terminal_test.sh BIN_DIR SOURCE_DIR}" && pwd)
editor="$bin_dir/TVNCONFG"
[ -x "$editor" ] || { echo "FAIL: no $editor"; exit 1; }

source "${BASH_SOURCE[0]%/*}/tmux_support.bash"
start_tmux_test editor
mkdir "$work/output"

# The text $1 repeated $2 times.
repeat() {
  local text="" count
  for ((count = 0; count < $2; count++)); do text+=$1; done
  printf '%s' "$text"
}

# Writes the lines $2... to the file $1, each ending in CR LF.
config_bytes() {
  local file=$1
  shift
  printf '%s\r\n' "$@" > "$file"
}

# Checks that the file $2 holds exactly the bytes of the file $3.
expect_file() {
  if [ ! -f "$2" ]; then
    fail "$1: no file ${2##*/}"
  elif ! cmp -s "$2" "$3"; then
    fail "$1: found $(od -An -c "$2" | tr -s ' \n' ' '), expected $(od -An -c "$3" | tr -s ' \n' ' ')"
  fi
}

# ---- the sessions

# Starts TVNCONFG with the arguments $2... in a new session $1, in the
# directory $work/$1, after a marker line on the main screen; the shell
# commands in $limits (if set) run just before it. Its exit code goes to rc
# there, then the pane's shell waits so that the screen can be read.
start_editor() {
  local name=$1 dir="$work/$1"
  shift
  mkdir -p "$dir"
  tm new-session -d -s "$name" -x 80 -y 25 \
    "cd $(printf %q "$dir") && echo 'marker $name' && (export TERM=tmux-256color; ${limits:-} exec $(printf '%q ' "$editor" "$@")); echo \$? > rc; exec sleep 600"
}

# The pane of session $1 as text, one line a row.
pane_text() { tm capture-pane -p -t "$1"; }

# The pane of session $1 as text, indented, for a failure report.
show_pane() { pane_text "$1" | sed 's/^/    | /'; }

# The $4 characters of session $1's pane from row $2, column $3.
pane_cells() {
  local line
  line=$(pane_text "$1" | sed -n "$2p")
  printf '%s' "${line:$(($3 - 1)):$4}"
}

# True when session $1's pane shows $4 at row $2, column $3.
shows_at() { [ "$(pane_cells "$1" "$2" "$3" "${#4}")" = "$4" ]; }

# True when session $1's pane shows the text $2 anywhere.
shows() { pane_text "$1" | grep -qF -- "$2"; }

# The tmux format $2 of session $1's pane.
pane_format() { tm display -p -t "$1" "$2"; }

# True when the tmux format $2 of session $1's pane reads $3.
format_is() { [ "$(pane_format "$1" "$2")" = "$3" ]; }

# Waits until session $1's pane shows the text $2.
wait_for_text() {
  poll shows "$1" "$2" && return 0
  fail "$1: the pane never showed '$2'"
  show_pane "$1"
  return 1
}

# Waits until session $1's pane shows $4 at row $2, column $3.
wait_for_cells() {
  poll shows_at "$1" "$2" "$3" "$4" && return 0
  fail "$1: row $2 column $3 never showed '$4' (it shows '$(pane_cells "$1" "$2" "$3" "${#4}")')"
  show_pane "$1"
  return 1
}

# Waits until session $1's cursor stands at x $2, y $3 (tmux counts from 0).
wait_for_cursor() {
  poll format_is "$1" '#{cursor_x} #{cursor_y}' "$2 $3" && return 0
  fail "$1: the cursor never stood at $2,$3 (it stands at $(pane_format "$1" '#{cursor_x},#{cursor_y}'))"
  show_pane "$1"
  return 1
}

# Waits until session $1's form is up, the cursor in the first field.
wait_for_form() { wait_for_text "$1" 'Exclude Name 4:' && wait_for_cursor "$1" 18 1; }

# Sends the tmux keys $2... to session $1.
keys() {
  local session=$1
  shift
  tm send-keys -t "$session" "$@"
}

# Types the text $2 into session $1 as it stands.
type_text() { tm send-keys -t "$1" -l -- "$2"; }

# Sends session $1 the SGR mouse report ESC [ < $2 ; $3 ; $4 $5 as raw
# bytes: button code, column and row from 1, M (press, motion) or m (release).
mouse() {
  local -a bytes
  read -ra bytes <<< "$(printf '\033[<%s;%s;%s%s' "$2" "$3" "$4" "$5" | od -An -tx1)"
  tm send-keys -t "$1" -H "${bytes[@]}"
}

# Records from now on what the program in session $1 writes to its terminal.
record_output() {
  : > "$work/output/$1"
  tm pipe-pane -t "$1" "cat >> $(printf %q "$work/output/$1")"
}

# The bytes recorded for session $1 so far.
output_size() { stat -c %s "$work/output/$1"; }

# True when session $1's record after its first $2 bytes holds the bytes $3.
output_has() { tail -c +$(($2 + 1)) "$work/output/$1" | grep -qaF -- "$3"; }

# Waits until session $1's record after its first $2 bytes holds $3 ($4 names it).
wait_for_output() {
  poll output_has "$1" "$2" "$3" && return 0
  fail "$1: the program never wrote $4"
  return 1
}

# Sends key $2 to session $1 and waits until the program writes the bytes
# $3 after it ($4 says what they are).
key_writes() {
  local mark
  mark=$(output_size "$1")
  keys "$1" "$2"
  wait_for_output "$1" "$mark" "$3" "$4"
}

# Checks session $1's cursor shape $2 where tmux reports shapes (3.3a does not).
expect_cursor_shape() {
  local shape
  shape=$(pane_format "$1" '#{cursor_shape}')
  [ -z "$shape" ] || expect "$1: cursor shape" "$shape" "$2"
}

# Waits for the end of session $1's program and prints its exit code, "none"
# when it did not end.
wait_for_exit() {
  if poll test -s "$work/$1/rc"; then cat "$work/$1/rc"; else echo none; fi
}

# Checks that session $1's program ended with the code $2 and gave the
# terminal back: main screen with the marker line, cursor shown, mouse off.
expect_exit() {
  local state='#{alternate_on} #{cursor_flag} #{mouse_any_flag} #{mouse_sgr_flag}'
  expect "$1: exit code" "$(wait_for_exit "$1")" "$2"
  poll format_is "$1" "$state" '0 1 0 0' ||
    fail "$1: alternate screen, cursor, mouse, SGR mouse after the end: $(pane_format "$1" "$state"), expected 0 1 0 0"
  if ! poll shows_at "$1" 1 1 "marker $1"; then
    fail "$1: the main screen lost the marker line written before the program"
    show_pane "$1"
  fi
  shows "$1" 'Configuration Program' && fail "$1: the form stayed on the main screen"
}

# ---- reading the colours

# Captures session $1's pane with its colours into cell_text and cell_sgr;
# capture_of names the session in the checks on it.
capture_colours() {
  capture_of=$1
  tm capture-pane -p -e -t "$1" > "$work/output/$1.screen"
  read_capture "$work/output/$1.screen"
}

# ---- the form

frame='96 44 0'         # 0x1B light cyan on blue; the fields not being edited too
title='93 44 0'         # 0x1E yellow on blue; the labels too
bottom_title='97 41 0'  # 0x4F white on red
help='92 44 0'          # 0x1A light green on blue
edited='97 45 0'        # 0x5F white on magenta
inside='97 44 0'        # 0x1F white on blue

labels=('Activity Log..:' '@ Output File.:' 'RIP Out File..:' 'No. of Headers:' 'Headers Path..:'
  'BBS Name......:' 'SysOp Name....:' 'Show Local(YN):' 'Exclude Name 1:' 'Exclude Name 2:'
  'Exclude Name 3:' 'Exclude Name 4:')

# Row|column|text of the help lines.
help_lines=(
  '15|2|Line  1: COMPLETE Path\Filename of ACTIVITY Log (* ? for every node)'
  '16|2|Line  2: COMPLETE Path\Filename of @Color Output File'
  '17|2|Line  3: COMPLETE Path\Filename of RIP Output File'
  '18|2|Line  4: Number of External Header files to use'
  '19|2|Line  5: COMPLETE Path of External Headers (end in \)'
  '20|2|Line  6: The Name of your BBS as you want it displayed'
  '21|2|Line  7: Your Name as you want it displayed'
  '21|55|Line  8: Display Locals?'
  '22|2|Line  9: Name 1 of 4 to exclude from display'
  '22|55|Line 10: Name 2 of 4'
  '23|2|Line 11: Name 3 of 4'
  '23|55|Line 12: Name 4 of 4'
)

usage_lines=(
  'You MUST enter the name of the .CFG file to use on the command line!'
  ''
  'Example: TVNCONFG TOLVAN.CFG'
  ''
  'If the file exists, you will be in EDIT mode and can'
  'make any desired changes.  Otherwise, it will be created.'
)

# An existing file in mixed case, with trailing blanks, no backslash on
# line 5 and two lines too many; and that file as F1 saves it.
old_lines=('c:\bbs\activity.log' 'c:\bbs\today.bbs  ' 'C:\BBS\today.rip' 2 'c:\bbs\headers'
  'Lakeview Test BBS' 'Pat Sysop   ' y 'sysop test' 'john doe' '' 'mary roe' 'line thirteen' 'line fourteen')
normalised_lines=('C:\BBS\ACTIVITY.LOG' 'C:\BBS\TODAY.BBS' 'C:\BBS\TODAY.RIP' 2 'C:\BBS\HEADERS\'
  'Lakeview Test BBS' 'Pat Sysop' Y 'SYSOP TEST' 'JOHN DOE' '' 'MARY ROE')

# The empty form, as F1 saves it.
empty_lines=('' '' '' 1 '' '' '' '' '' '' '' '')

# Checks the form of session $1 on the old file: frame, titles, labels,
# help lines and fields with their places and colours, and the cursor.
check_form_screen() {
  local row entry column text value
  capture_colours "$1"
  expect_text 1 1 "╔$(repeat ═ 23)" "$frame"
  expect_text 1 25 '[ Tolvane Configuration Program ]' "$title"
  expect_text 1 58 "$(repeat ═ 22)╗" "$frame"
  expect_text 25 1 "╚$(repeat ═ 21)" "$frame"
  expect_text 25 23 '[ F1 - Save & Exit «» Esc to Abort ]' "$bottom_title"
  expect_text 25 59 "$(repeat ═ 21)╝" "$frame"
  for ((row = 2; row <= 24; row++)); do
    expect_text "$row" 1 '║' "$frame"
    expect_text "$row" 80 '║' "$frame"
  done
  for row in 14 24; do expect_text "$row" 2 "$(repeat ' ' 78)" "$inside"; done
  for ((row = 2; row <= 13; row++)); do expect_text "$row" 2 "${labels[row - 2]}" "$title"; done
  for entry in "${help_lines[@]}"; do
    IFS='|' read -r row column text <<< "$entry"
    expect_text "$row" "$column" "$text" "$help"
  done

  # The edited field over its whole width, the others on their text only,
  # the values read in capitals where the field takes capitals.
  expect_text 2 17 '  ' "$inside"
  expect_text 2 19 "${normalised_lines[0]}" "$edited"
  expect_sgr_span 2 19 78 "$edited"
  expect_text 2 79 ' ' "$inside"
  for ((row = 3; row <= 13; row++)); do
    value=${normalised_lines[row - 2]}
    [ -n "$value" ] && [ "$row" != 6 ] && expect_text "$row" 19 "$value" "$frame"
  done
  expect_text 6 19 'C:\BBS\HEADERS' "$frame"
  expect "$1: cursor in the first field" "$(pane_format "$1" '#{cursor_x} #{cursor_y} #{cursor_flag} #{alternate_on}')" "18 1 1 1"
  poll format_is "$1" '#{mouse_any_flag} #{mouse_sgr_flag}' '1 1' ||
    fail "$1: mouse reporting (any, SGR) during the form: $(pane_format "$1" '#{mouse_any_flag} #{mouse_sgr_flag}')"
}

# ---- the cases; each runs in the background with its own session

# A new file saved at once: the saving box with its three messages, and
# the empty form's file.
case_empty() {
  local s=empty
  start_editor "$s" EMPTY.CFG
  wait_for_form "$s" || return
  capture_colours "$s"
  expect_text 5 19 '0' "$frame"
  keys "$s" F1
  wait_for_text "$s" 'Saving EMPTY.CFG'
  if wait_for_text "$s" 'File EMPTY.CFG saved!'; then
    capture_colours "$s"
    expect_text 10 10 "╔$(repeat ═ 58)╗" '93 41 0'
    expect_text 11 10 '║' '93 41 0'
    expect_text 11 11 "$(repeat ' ' 19)File EMPTY.CFG saved!$(repeat ' ' 18)" '97 41 0'
    expect_text 11 69 '║' '93 41 0'
    expect_text 12 10 "╚$(repeat ═ 58)╝" '93 41 0'
    # The shadow: two columns right, one row below, over what was there.
    expect_sgr_span 11 70 71 '31 40 0'
    expect_sgr_span 12 70 71 '31 40 0'
    expect_text 13 12 'me 4:' '31 40 0'
    expect_sgr_span 13 17 71 '31 40 0'
    expect "$s: no shadow at row 10 column 70, row 13 column 11" "$(sgr_at 10 70)/$(sgr_at 13 11)" "$inside/$title"
    expect "$s: cursor hidden while saving" "$(pane_format "$s" '#{cursor_flag}')" 0
  fi
  wait_for_text "$s" 'Tolvane: the settings of the BBS activity log analyser'
  expect_exit "$s" 0
  config_bytes "$work/expected-empty" "${empty_lines[@]}"
  expect_file "$s: the empty form's file" "$work/$s/EMPTY.CFG" "$work/expected-empty"
}

# Fields as typed, one after the other, after moving with Up, Down, End
# and Home; PgUp re-enters the form on the same field, at its start.
case_typed() {
  local s=typed step field
  local typed=('c:\bbs\activity.log' 'c:\bbs\today.bbs' 'c:\bbs\today.rip' 3 'c:\bbs\headers'
    'Lakeview Test BBS  ' 'Pat Sysop' y 'sysop test' 'john doe' '' 'mary roe')
  start_editor "$s" TYPED.CFG
  wait_for_form "$s" || return
  # Up on the first field goes to the last, Down on the last to the first.
  for step in 'Up 12' 'Down 1' 'End 12' 'Home 1'; do
    keys "$s" "${step% *}"
    wait_for_cursor "$s" 18 "${step#* }" || return
  done
  for field in {1..12}; do
    [ -n "${typed[field - 1]}" ] && type_text "$s" "${typed[field - 1]}"
    keys "$s" Enter
    wait_for_cursor "$s" 18 $((field % 12 + 1)) || return
  done
  keys "$s" C-Right  # after the text typed earlier, not the blanks it was padded with
  wait_for_cursor "$s" 37 1
  keys "$s" PPage
  wait_for_cursor "$s" 18 1
  expect "$s: field 1 after PgUp" "$(pane_cells "$s" 2 19 19)" 'C:\BBS\ACTIVITY.LOG'
  keys "$s" F1
  expect_exit "$s" 0
  config_bytes "$work/expected-typed" 'C:\BBS\ACTIVITY.LOG' 'C:\BBS\TODAY.BBS' 'C:\BBS\TODAY.RIP' 3 \
    'C:\BBS\HEADERS\' 'Lakeview Test BBS' 'Pat Sysop' Y 'SYSOP TEST' 'JOHN DOE' '' 'MARY ROE'
  expect_file "$s: the typed file" "$work/$s/TYPED.CFG" "$work/expected-typed"
}

# Editing keys: Left, Ins (insert mode, block cursor), Del, Backspace,
# Ctrl+Left and Ctrl+Right in field 1; insert mode ends with the field, and
# typing at the start in overwrite mode replaces the old text (field 2);
# the numeric field refuses a letter with a beep (field 4); Ctrl+S saves.
case_editing() {
  local s=editing
  start_editor "$s" EDIT.CFG
  wait_for_form "$s" || return
  record_output "$s"
  type_text "$s" abcdef
  wait_for_cells "$s" 2 19 ABCDEF || return
  keys "$s" Left Left Left
  wait_for_cursor "$s" 21 1 || return
  key_writes "$s" IC $'\e[1 q' "the blinking block cursor after Ins"
  expect_cursor_shape "$s" block
  type_text "$s" x
  wait_for_cells "$s" 2 19 ABCXDEF
  key_writes "$s" IC $'\e[3 q' "the underline cursor after the second Ins"
  expect_cursor_shape "$s" underline
  keys "$s" DC
  wait_for_cells "$s" 2 19 ABCXEF
  keys "$s" BSpace
  wait_for_cells "$s" 2 19 ABCEF
  wait_for_cursor "$s" 21 1
  keys "$s" C-Left
  wait_for_cursor "$s" 18 1
  keys "$s" C-Right
  wait_for_cursor "$s" 23 1
  type_text "$s" g
  wait_for_cells "$s" 2 19 ABCEFG
  keys "$s" Enter
  wait_for_cursor "$s" 18 2 || return

  type_text "$s" old
  wait_for_cursor "$s" 21 2
  key_writes "$s" IC $'\e[1 q' "the block cursor after Ins in field 2"
  key_writes "$s" Enter $'\e[3 q' "the underline cursor on leaving the field in insert mode"
  wait_for_cursor "$s" 18 3
  keys "$s" Up
  wait_for_cursor "$s" 18 2
  type_text "$s" n
  wait_for_cursor "$s" 19 2
  keys "$s" Enter Enter
  wait_for_cursor "$s" 18 4 || return

  type_text "$s" 7
  wait_for_cursor "$s" 19 4
  keys "$s" Left
  wait_for_cursor "$s" 18 4
  key_writes "$s" x $'\a' "a beep for a letter in the numeric field"
  expect "$s: the numeric field after a letter" "$(pane_cells "$s" 5 19 1)" 7
  # Ctrl+S in the field saves as F1 would, the field's own text with it
  # (no flow control left on to swallow it).
  keys "$s" C-s
  expect_exit "$s" 0
  config_bytes "$work/expected-editing" ABCEFG N '' 7 '' '' '' '' '' '' '' ''
  expect_file "$s: the edited file" "$work/$s/EDIT.CFG" "$work/expected-editing"
}

# Writes the old file into session $1's directory, and a copy beside it.
write_old_file() {
  mkdir -p "$work/$1"
  config_bytes "$work/$1/OLD.CFG" "${old_lines[@]}"
  cp "$work/$1/OLD.CFG" "$work/$1.copy"
}

# An existing file: shown in capitals where the field takes them, and
# normalised as a whole on F1.
case_old_saved() {
  local s=old-saved
  write_old_file "$s"
  start_editor "$s" OLD.CFG
  wait_for_form "$s" || return
  wait_for_cells "$s" 3 19 'C:\BBS\TODAY.BBS'
  wait_for_cells "$s" 7 19 'Lakeview Test BBS'
  keys "$s" F1
  expect_exit "$s" 0
  config_bytes "$work/expected-old" "${normalised_lines[@]}"
  expect_file "$s: the old file normalised" "$work/$s/OLD.CFG" "$work/expected-old"
}

# An existing file: the whole form checked on screen, then Esc leaves the
# file as it was, byte for byte.
case_old_escaped() {
  local s=old-escaped
  write_old_file "$s"
  start_editor "$s" OLD.CFG
  wait_for_form "$s" || return
  wait_for_cells "$s" 13 19 'MARY ROE' || return
  check_form_screen "$s"
  keys "$s" Escape
  expect_exit "$s" 0
  expect_file "$s: the old file after Esc" "$work/$s/OLD.CFG" "$work/$s.copy"
}

# A value longer than its field: line 1 of 65 characters is shown cut to
# the field's 60 columns, in the edit colours and after Enter in the normal
# ones, with nothing over the frame or the rows below; F1 saves the file as
# it was, byte for byte.
case_long_value() {
  local s=long-value row long_path
  long_path="C:\\BBS\\LOGS\\NODE1\\$(repeat A 39)\\ACT.LOG"
  mkdir -p "$work/$s"
  config_bytes "$work/$s/LONG.CFG" "$long_path" "${normalised_lines[@]:1}"
  cp "$work/$s/LONG.CFG" "$work/$s.copy"
  start_editor "$s" LONG.CFG
  wait_for_form "$s" || return
  expect "$s: the path's length" "${#long_path}" 65
  wait_for_cells "$s" 2 19 "${long_path:0:60}" || return
  capture_colours "$s"
  expect_text 2 19 "${long_path:0:60}" "$edited"
  expect_text 2 79 ' ' "$inside"
  expect_text 2 80 '║' "$frame"
  for ((row = 3; row <= 13; row++)); do
    expect_text "$row" 1 '║' "$frame"
    expect_text "$row" 2 "${labels[row - 2]}" "$title"
    expect_text "$row" 17 '  ' "$inside"
  done
  expect_text 3 19 "${normalised_lines[1]}" "$frame"
  keys "$s" Enter
  wait_for_cursor "$s" 18 2 || return
  capture_colours "$s"
  expect_text 2 19 "${long_path:0:60}" "$frame"
  expect_text 2 79 ' ' "$inside"
  expect_text 3 2 "${labels[1]}" "$title"
  keys "$s" F1
  expect_exit "$s" 0
  expect_file "$s: the file after F1" "$work/$s/LONG.CFG" "$work/$s.copy"
}

# Mouse motion: the first report only anchors, 8 columns do nothing, 2
# rows down are Down, 9 columns right are Right, a left press is Enter,
# 2 rows up are Up.
case_mouse_motion() {
  local s=mouse-motion
  start_editor "$s" MOUSE.CFG
  wait_for_form "$s" || return
  poll format_is "$s" '#{mouse_any_flag} #{mouse_sgr_flag}' '1 1' || { fail "$s: mouse reporting never turned on"; return; }
  mouse "$s" 35 41 14 M
  mouse "$s" 35 49 14 M
  type_text "$s" a
  wait_for_text "$s" 'Activity Log..:  A' || return
  expect "$s: cursor after 8 columns of motion and a letter" "$(pane_format "$s" '#{cursor_x} #{cursor_y}')" "19 1"
  mouse "$s" 35 49 16 M
  wait_for_cursor "$s" 18 2 || return
  type_text "$s" b
  wait_for_cursor "$s" 19 2
  mouse "$s" 35 58 16 M
  wait_for_cursor "$s" 20 2
  type_text "$s" c
  wait_for_cursor "$s" 21 2
  mouse "$s" 0 58 16 M
  mouse "$s" 0 58 16 m
  wait_for_cursor "$s" 18 3
  mouse "$s" 35 58 14 M
  wait_for_cursor "$s" 18 2
  keys "$s" F1
  expect_exit "$s" 0
  config_bytes "$work/expected-mouse" A 'B C' '' 1 '' '' '' '' '' '' '' ''
  expect_file "$s: the file after mouse moves" "$work/$s/MOUSE.CFG" "$work/expected-mouse"
}

# The right button is Esc: the program leaves without writing the file.
case_mouse_right() {
  local s=mouse-right
  start_editor "$s" RIGHT.CFG
  wait_for_form "$s" || return
  poll format_is "$s" '#{mouse_any_flag}' 1 || { fail "$s: mouse reporting never turned on"; return; }
  type_text "$s" abc
  wait_for_cells "$s" 2 19 ABC
  mouse "$s" 2 41 14 M
  mouse "$s" 2 41 14 m
  expect_exit "$s" 0
  [ -e "$work/$s/RIGHT.CFG" ] && fail "$s: the right button wrote the file"
}

# No argument: the usage lines stay readable on the main screen.
case_usage() {
  local s=usage
  start_editor "$s"
  expect_exit "$s" 0
  expect "$s: the main screen after the usage" "$(pane_text "$s" | sed -n 2,7p)" "$(printf '%s\n' "${usage_lines[@]}")"
  expect "$s: files left" "$(ls -A "$work/$s")" rc
}

# Faults on saving: session|path|exit code|message on standard error|
# shell commands run before the program. A file size limit of 0 (its signal
# ignored) makes the write of a regular file fail.
fault_cases=(
  'fault-nodir|NODIR/X.CFG|3|Runtime error 3 (path not found) at create of NODIR/X.CFG.|'
  'fault-full|/dev/full|101|Runtime error 101 (disk write error) at write of /dev/full.|'
  'fault-size|OLD.CFG|101|Runtime error 101 (disk write error) at write of OLD.CFG.|ulimit -f 0; trap "" XFSZ;'
)

# A fault case from the table row $1: F1, the exit code and the message
# readable on the main screen after the end; the old file as it was and
# nothing else left behind.
case_fault() {
  local s path code message limits
  IFS='|' read -r s path code message limits <<< "$1"
  write_old_file "$s"
  start_editor "$s" "$path"
  wait_for_form "$s" || return
  keys "$s" F1
  expect_exit "$s" "$code"
  expect "$s: the message after the end" "$(pane_cells "$s" 2 1 80)" "$message"
  expect_file "$s: the old file" "$work/$s/OLD.CFG" "$work/$s.copy"
  expect "$s: files left" "$(ls -A "$work/$s" | tr '\n' ' ')" "OLD.CFG rc "
}

# Without a terminal: keys from a pipe, standard output a file that gets
# no escape sequence and no beep; once the keys end every key is Esc.
case_piped() {
  local dir="$work/piped" code argument
  mkdir -p "$dir"
  (cd "$dir" && printf 'c:\\bbs\\act.log\r\r\rx5\033OP' | timeout 30 "$editor" NEW.CFG > out.txt 2> err.txt)
  expect "piped: exit code after F1" "$?" 0
  config_bytes "$dir/expected" 'C:\BBS\ACT.LOG' '' '' 5 '' '' '' '' '' '' '' ''
  expect_file "piped: the file from piped keys" "$dir/NEW.CFG" "$dir/expected"
  grep -qa $'[\e\a]' "$dir/out.txt" && fail "piped: escape sequences or beeps in standard output"
  [ -s "$dir/out.txt" ] && fail "piped: standard output not empty: $(head -c 200 "$dir/out.txt" | od -c | head -3)"
  [ -s "$dir/err.txt" ] && fail "piped: standard error not empty: $(head -c 200 "$dir/err.txt")"

  # Control characters in the keys are refused: a Ctrl+Z saved in line 1
  # would end the file for both programs.
  (cd "$dir" && printf 'a\032b\tc\033OP' | timeout 30 "$editor" CTRL.CFG > out.txt 2> err.txt)
  expect "piped: exit code after F1 with control characters" "$?" 0
  config_bytes "$dir/expected-ctrl" ABC '' '' 1 '' '' '' '' '' '' '' ''
  expect_file "piped: control characters refused" "$dir/CTRL.CFG" "$dir/expected-ctrl"
  grep -qa $'[\e\a]' "$dir/out.txt" && fail "piped: escape sequences or beeps in standard output for refused keys"

  # The report's location cannot drive the terminal: control bytes and, in
  # a UTF-8 locale, bytes that are no UTF-8 character come as \xNN.
  (cd "$dir" && printf '\033OP' | LC_ALL=C.UTF-8 timeout 30 "$editor" $'NO\033[2J\xc3\xa9\xe9DIR/X.CFG' \
    > out.txt 2> err.txt)
  expect "piped: exit code of a save into a missing directory" "$?" 3
  expect "piped: the report with its bytes escaped" "$(cat "$dir/err.txt")" \
    $'Runtime error 3 (path not found) at create of NO\\x1B[2J\xc3\xa9\\xE9DIR/X.CFG.'

  # A directory for the file stops before the form, as access denied.
  mkdir "$dir/CFGDIR"
  (cd "$dir" && printf '\033OP' | timeout 30 "$editor" CFGDIR > out.txt 2> err.txt)
  expect "piped: exit code for a directory" "$?" 5
  expect "piped: the report for a directory" "$(cat "$dir/err.txt")" "Runtime error 5 (access denied) at open of CFGDIR."
  expect "piped: the directory left empty" "$(ls -A "$dir/CFGDIR")" ""

  (cd "$dir" && printf 'abc' | timeout 30 "$editor" ABC.CFG > out.txt 2>&1)
  expect "piped: exit code when the keys end" "$?" 0
  [ -e "$dir/ABC.CFG" ] && fail "piped: the file written although the keys ended without F1"

  # The argument is missing when absent, empty or one blank.
  printf '%s\n' "${usage_lines[@]}" > "$dir/usage"
  for argument in none '' ' '; do
    if [ "$argument" = none ]; then
      (cd "$dir" && timeout 30 "$editor" > out.txt 2>&1 < /dev/null)
    else
      (cd "$dir" && timeout 30 "$editor" "$argument" > out.txt 2>&1 < /dev/null)
    fi
    code=$?
    expect "piped: exit code of the usage for argument '$argument'" "$code" 0
    expect_file "piped: the usage for argument '$argument'" "$dir/out.txt" "$dir/usage"
  done
  expect "piped: files left" "$(ls "$dir" | tr '\n' ' ')" "CFGDIR CTRL.CFG NEW.CFG err.txt expected expected-ctrl out.txt usage "
}

# ---- running them

cat > "$work/tmux.conf" << 'EOF'
set -g status off
set -g default-size 80x25
set -g default-terminal tmux-256color
EOF
# One server for all sessions, started before the cases start theirs.
tm -f "$work/tmux.conf" new-session -d -s idle -x 80 -y 25 'exec sleep 600'

for case in case_empty case_typed case_editing case_old_saved case_old_escaped case_long_value \
  case_mouse_motion case_mouse_right case_usage case_piped; do
  start_case "$case" "$case"
done
for row in "${fault_cases[@]}"; do
  start_case "${row%%|*}" case_fault "$row"
done
collect_cases
finish_checks "editor terminal test passed"
