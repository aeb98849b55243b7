#!/usr/bin/env bash
# The screen on terminals other than an 80 x 25 UTF-8 xterm: every case
# runs in a tmux session of its own, all at the same time, and its capture
# is compared cell by cell (characters and colours) with the analyser's or
# the editor's screen in an 80 x 25 pane. Smaller panes show the top-left
# cells exactly and get one line on standard error; a larger one shows the
# screen at the top left with the rest blank; a resize repaints in the
# middle of a long analyser run (its log a pipe fed by the test) and while
# the editor waits for a key. TERM=screen in the C locale draws the frames
# from its line-drawing set with bold for the bright colours; TERM=linux
# has no alternate screen; TERM=dumb and an unknown TERM get no escape
# sequence at all. TERM=vt100 gets no terminfo padding, TERM=ansi no write
# at its bottom-right cell, and a 40-column editor hides a cursor past its
# edge. In a Latin-1 locale the editor takes typed Latin-1.
# Usage: terminal_fit_test.sh BIN_DIR SOURCE_DIR
set -u

bin_dir=$(cd "${1:?usage: terminal_fit_test.sh BIN_DIR SOURCE_DIR}" && pwd)
analyser="$bin_dir/TOLVAN30"
editor="$bin_dir/TVNCONFG"
for program in "$analyser" "$editor"; do
  [ -x "$program" ] || { echo "FAIL: no $program"; exit 1; }
done

source "${BASH_SOURCE[0]%/*}/tmux_support.bash"
start_tmux_test fit

cut_notice='The screen needs a terminal of 80 x 25 and was cut to fit one of'

# ---- the runs

# Writes a configuration, an activity log of one call and a header into
# the new directory $1.
write_run_files() {
  mkdir -p "$1/HEADERS"
  printf '%s\r\n' ACTIVITY.LOG TODAY.BBS TODAY.RIP 1 'HEADERS\' 'Lakeview Test BBS' 'Pat Sysop' Y \
    'SYSOP TEST' '' '' '' > "$1/TEST.CFG"
  printf '%s\r\n' '14:05 JOHN DOE [2] - LAKEVIEW, OH at 2400 bps' '14:30 JOHN DOE Time Logged: 25 with 35 left' \
    > "$1/ACTIVITY.LOG"
  printf '%s\r\n' 'Welcome to the Lakeview Test BBS' > "$1/HEADERS/TOLVAN1.HDR"
}

# Starts session $1 of $2 x $3 cells in the directory $work/$1, running
# "$5..." there with TERM=$4 and the environment settings in $environment
# (if set), standard error to err.txt, its exit code to rc; the program
# starts once the file go is there, so that its output can be recorded
# from the first byte.
start_session() {
  local name=$1 width=$2 height=$3 term=$4 dir="$work/$1"
  shift 4
  mkdir -p "$dir"
  tm new-session -d -s "$name" -x "$width" -y "$height" \
    "cd $(printf %q "$dir") && while [ ! -e go ]; do sleep 0.05; done;
     env TERM=$term ${environment:-} $(printf '%q ' "$@") 2> err.txt; echo \$? > rc; exec sleep 600"
  tm pipe-pane -t "$name" "cat > $(printf %q "$dir/output")"
  touch "$dir/go"
}

shows() { tm capture-pane -p -t "$1" | grep -qF -- "$2"; }

# Waits until session $1 shows the text $2.
wait_for_text() {
  poll shows "$1" "$2" && return 0
  fail "$1: the pane never showed '$2'"
  tm capture-pane -p -t "$1" | sed 's/^/    | /'
  return 1
}

# Waits for the end of session $1's program and prints its exit code.
wait_for_exit() {
  if poll test -s "$work/$1/rc"; then cat "$work/$1/rc"; else echo none; fi
}

# Checks that session $1's program wrote exactly the lines $2... on
# standard error.
expect_errors() {
  local name=$1
  shift
  expect "$name: standard error" "$(cat "$work/$name/err.txt")" "$(printf '%s\n' "$@")"
}

# ---- captures

# Captures rows 1 to 25 of session $1 into cell_text and cell_sgr. The
# capture is first made plain for read_capture: the line-drawing
# characters (between SO and SI) become the glyphs they draw, and bold
# with a colour 30-37 becomes its bright colour 90-97, so that every SGR
# is a whole state.
capture() {
  capture_of=$1
  tm capture-pane -p -e -N -E 24 -t "$1" > "$work/$1/raw"
  perl -ne '
    BEGIN {
      %drawn = (l => "┌", k => "┐", m => "└", j => "┘", t => "├", u => "┤", v => "┴", w => "┬",
                n => "┼", q => "─", x => "│", a => "▒", 0 => "█");
      ($foreground, $background, $bold, $blink, $set) = (39, 49, 0, 0, 0);
    }
    s{\e\[([0-9;]*)m|(\x0e)|(\x0f)|(.)}{
      if (defined $2) { $set = 1; "" } elsif (defined $3) { $set = 0; "" }
      elsif (defined $4) { $set && exists $drawn{$4} ? $drawn{$4} : $4 }
      else {
        for (split /;/, ($1 eq "" ? "0" : $1)) {
          if ($_ == 0) { ($foreground, $background, $bold, $blink) = (39, 49, 0, 0) }
          elsif ($_ == 1) { $bold = 1 } elsif ($_ == 22) { $bold = 0 }
          elsif ($_ == 5) { $blink = 1 } elsif ($_ == 25) { $blink = 0 }
          elsif (/^(3[0-9]|9[0-7])$/) { $foreground = $_ } elsif (/^(4[0-9])$/) { $background = $_ }
        }
        my $shown = $bold && $foreground =~ /^3[0-7]$/ ? $foreground + 60 : $foreground;
        "\e[0;$shown;$background" . ($blink ? ";5" : "") . "m";
      }
    }ge;
    print;' "$work/$1/raw" > "$work/$1/screen"
  read_capture "$work/$1/screen"
}

# Keeps the cells just captured as the reference screen.
keep_reference() {
  ref_text=("${cell_text[@]}")
  ref_sgr=("${cell_sgr[@]}")
  local index
  for index in "${!cell_text[@]}"; do
    ref_text[index]=${cell_text[index]}
    ref_sgr[index]=${cell_sgr[index]}
  done
}

# The reference's characters as a line-drawing set draws them.
declare -A line_drawn=([═]=─ [║]=│ [╔]=┌ [╗]=┐ [╚]=└ [╝]=┘ [░]=▒)

# True for a cell that expect_screen leaves out: those named in $skipped
# as "row:column" words, and all of rows $skipped_rows between columns
# $skipped_columns ("first last").
skipped() {
  [[ " ${skipped:-} " == *" $1:$2 "* ]] && return 0
  [[ " ${skipped_rows:-} " == *" $1 "* ]] || return 1
  local first last
  read -r first last <<< "${skipped_columns:-1 80}"
  [ "$2" -ge "$first" ] && [ "$2" -le "$last" ]
}

# Checks the captured cells of rows 1 to $2 and columns 1 to $3 against
# the reference (its frames as the line-drawing set draws them when
# $drawing is set); $1 names the check.
expect_screen() {
  local row column index expected found
  for ((row = 1; row <= $2; row++)); do
    for ((column = 1; column <= $3; column++)); do
      skipped "$row" "$column" && continue
      index=$(((row - 1) * 80 + column - 1))
      expected=${ref_text[index]:- }
      [ -n "${drawing:-}" ] && expected=${line_drawn[$expected]:-$expected}
      expected="'$expected' ${ref_sgr[index]:-none}"
      found="'${cell_text[index]:- }' ${cell_sgr[index]:-none}"
      if [ "$found" != "$expected" ]; then
        fail "$1: row $row column $column: found $found, expected $expected"
        return
      fi
    done
  done
}

# Checks that session $1 shows nothing right of column 80 nor below row 25.
expect_blank_beyond_screen() {
  local lines
  lines=$(tm capture-pane -p -t "$1")
  expect "$1: rows 26 on" "$(sed -n '26,$p' <<< "$lines" | tr -d ' \n')" ""
  local line longest=0
  while IFS= read -r line; do
    [ "${#line}" -gt "$longest" ] && longest=${#line}
  done < <(head -25 <<< "$lines")
  expect "$1: the longest of rows 1 to 25" "$longest" 80
}

# ---- the analyser's screen during its final pause: $rows x $columns

# The reference: the analyser in an 80 x 25 pane with UTF-8, tmux's own TERM.
analyser_reference() {
  local s=reference
  write_run_files "$work/$s"
  start_session "$s" 80 25 tmux-256color "$analyser" TEST.CFG
  wait_for_text "$s" 'Creation Complete...' || exit 1
  capture "$s"
  keep_reference
  local row5
  row5=$(text_at 5 1 80)
  row5=${row5%%'Random RIP #:'*}
  # The drawn RIP header's number differs from run to run.
  random_digit="5:$((${#row5} + 14))"
  expect_errors "$s"
}

# An analyser case: session $1 of $2 x $3 cells with TERM=$4; checks rows
# and columns up to 25 and 80 (but the cells named in $also_skipped, if
# set), and the lines $5... on standard error.
analyser_case() {
  local s=$1 width=$2 height=$3 term=$4
  shift 4
  write_run_files "$work/$s"
  start_session "$s" "$width" "$height" "$term" "$analyser" TEST.CFG
  wait_for_text "$s" 'Creation Complete...' || return
  capture "$s"
  skipped="$random_digit ${also_skipped:-}" expect_screen "$s" $((height < 25 ? height : 25)) $((width < 80 ? width : 80))
  expect "$s: exit code" "$(wait_for_exit "$s")" 0
  expect_errors "$s" "$@"
  expect "$s: alternate screen after the end" "$(tm display -p -t "$s" '#{alternate_on}')" 0
  shows "$s" 'Tolvane' && fail "$s: the analyser's screen stays on the main screen after the end"
}

case_80x24() { analyser_case 80x24 80 24 tmux-256color "$cut_notice 80 x 24."; }
case_60x20() { analyser_case 60x20 60 20 tmux-256color "$cut_notice 60 x 20."; }

# A larger pane: the screen at the top left and nothing around it.
case_large() {
  local s=large
  write_run_files "$work/$s"
  start_session "$s" 100 40 tmux-256color "$analyser" TEST.CFG
  wait_for_text "$s" 'Creation Complete...' || return
  capture "$s"
  skipped=$random_digit expect_screen "$s" 25 80
  expect_blank_beyond_screen "$s"
  expect "$s: exit code" "$(wait_for_exit "$s")" 0
  expect_errors "$s"
}

# TERM=screen in the C locale: 8 colours, bold for the bright ones, the
# frames and the fill from its line-drawing set, the rest in ASCII.
case_screen_c() {
  local s=screen-c
  write_run_files "$work/$s"
  environment=LC_ALL=C start_session "$s" 80 25 screen "$analyser" TEST.CFG
  wait_for_text "$s" 'Creation Complete...' || return
  capture "$s"
  drawing=1 skipped=$random_digit expect_screen "$s" 25 80
  grep -qa $'\e\\[9[0-7]' "$work/$s/output" && fail "$s: bright SGR colours sent to an 8-colour terminal"
  LC_ALL=C grep -qa $'[\x80-\xff]' "$work/$s/output" && fail "$s: bytes above 127 sent in the C locale"
  expect "$s: exit code" "$(wait_for_exit "$s")" 0
}

# TERM=linux: no alternate screen, so the screen is drawn on the main one
# and cleared at the end.
case_linux() {
  local s=linux
  write_run_files "$work/$s"
  start_session "$s" 80 25 linux "$analyser" TEST.CFG
  wait_for_text "$s" 'Creation Complete...' || return
  capture "$s"
  skipped=$random_digit expect_screen "$s" 25 80
  expect "$s: alternate screen during the pause" "$(tm display -p -t "$s" '#{alternate_on}')" 0
  grep -qa $'\e\\[?1049' "$work/$s/output" && fail "$s: the alternate screen asked of a terminal without one"
  expect "$s: exit code" "$(wait_for_exit "$s")" 0
  poll test -z "$(tm capture-pane -p -t "$s" | tr -d ' \n')" || fail "$s: the main screen not blank after the end"
}

# TERM=dumb and an unknown TERM: the work runs as without a terminal, no
# escape sequence written and no pause made.
case_no_terminal() {
  local s term started
  for term in dumb tolvane-unknown; do
    s=$term
    write_run_files "$work/$s"
    started=$(date +%s%N)
    start_session "$s" 80 25 "$term" "$analyser" TEST.CFG
    expect "$s: exit code" "$(wait_for_exit "$s")" 0
    [ $((($(date +%s%N) - started) / 1000000)) -lt 3000 ] || fail "$s: the run made its pauses"
    [ -s "$work/$s/TODAY.BBS" ] || fail "$s: no TODAY.BBS"
    grep -qa $'\e' "$work/$s/output" && fail "$s: escape sequences written: $(head -c 80 "$work/$s/output" | od -c | head -2)"
    expect_errors "$s"
  done
}

# TERM=vt100: its capabilities carry terminfo padding ("$<5>"), which is
# taken out: none of it reaches the terminal.
case_vt100() {
  local s=vt100
  write_run_files "$work/$s"
  start_session "$s" 80 25 vt100 "$analyser" TEST.CFG
  wait_for_text "$s" 'Creation Complete...' || return
  grep -qaF '$<' "$work/$s/output" && fail "$s: terminfo padding sent: $(grep -aoF -m1 '$<' "$work/$s/output" | head -1)"
  expect "$s: exit code" "$(wait_for_exit "$s")" 0
}

# TERM=ansi at 80 x 25 wraps as soon as the last column is written and
# cannot turn that off: the bottom-right cell is never written, as the
# terminal would scroll, and every other cell shows as usual.
case_ansi() {
  also_skipped=25:80 analyser_case ansi 80 25 ansi
  expect "ansi: the bottom-right cell" "'$(text_at 25 80 1)' $(sgr_at 25 80)" "' ' none"
}

# A resize in the middle of a long run: the log is a pipe that the test
# feeds. Cut to 60 x 20 while lines come, the top-left cells show again;
# grown back, the whole screen shows in the final pause.
case_long_run() {
  local s=long-run line
  write_run_files "$work/$s"
  rm "$work/$s/ACTIVITY.LOG"
  mkfifo "$work/$s/ACTIVITY.LOG"
  exec {feed}<> "$work/$s/ACTIVITY.LOG"
  start_session "$s" 80 25 tmux-256color "$analyser" TEST.CFG
  # The log window's text changes with the log, its frame stays; during the
  # scan the progress rows show the spinner and the RIP header is not drawn yet.
  local skipped_columns='3 78'
  # Lines in bursts: the screen is presented while lines come (at most
  # every 40 ms), not while the read waits.
  feed_lines() {
    local burst line
    for ((burst = 0; burst < 10; burst++)); do
      for ((line = 0; line < 300; line++)); do printf '14:1%d Read message %d\r\n' $((line % 10)) "$line"; done >&"$feed"
      sleep 0.1
    done
  }
  feed_lines
  wait_for_text "$s" 'Read message' || return
  tm resize-window -t "$s" -x 60 -y 20
  sleep 0.3
  feed_lines
  capture "$s"
  skipped_rows='5 7 8 18 19 20' expect_screen "$s: cut during the run" 20 60
  [[ $(text_at 7 3 10) == 'Scanning..' ]] || fail "$s: the capture was not taken during the scan: '$(text_at 7 3 20)'"
  tm resize-window -t "$s" -x 80 -y 25
  sleep 0.3
  feed_lines
  exec {feed}>&-
  wait_for_text "$s" 'Creation Complete...' || return
  capture "$s"
  skipped_rows='18 19 20 21 22 23' skipped=$random_digit expect_screen "$s: grown back" 25 80
  expect "$s: exit code" "$(wait_for_exit "$s")" 0
  expect_errors "$s" "$cut_notice 60 x 20."
}

# ---- the editor

# The form waiting for a key is cut by a resize, cut again, then grown
# back: each time the pane shows it afresh; one line after the end.
case_editor_resize() {
  local s=editor-resize
  start_session "$s" 80 25 tmux-256color "$editor" NEW.CFG
  wait_for_text "$s" 'Exclude Name 4:' || return
  sleep 0.3
  capture "$s"
  keep_reference
  tm resize-window -t "$s" -x 60 -y 20
  sleep 0.5
  capture "$s"
  expect_screen "$s: 60 x 20" 20 60
  tm resize-window -t "$s" -x 80 -y 24
  sleep 0.5
  capture "$s"
  expect_screen "$s: 80 x 24" 24 80
  tm resize-window -t "$s" -x 80 -y 25
  sleep 0.5
  capture "$s"
  expect_screen "$s: 80 x 25 again" 25 80
  tm send-keys -t "$s" Escape
  expect "$s: exit code" "$(wait_for_exit "$s")" 0
  expect_errors "$s" "$cut_notice 60 x 20."
}

# A 40-column pane: the cursor shows where the field's cursor is while
# that lies within the pane, and is hidden once typing takes it past the
# last column shown, rather than left at the pane's edge.
case_editor_narrow() {
  local s=editor-narrow
  start_session "$s" 40 25 tmux-256color "$editor" NARROW.CFG
  wait_for_text "$s" 'Exclude Na' || return
  tm send-keys -t "$s" -l abcdefghij
  cursor() { tm display -p -t "$s" '#{cursor_flag} #{cursor_x} #{cursor_y}'; }
  # Asked anew at each try of the poll, not once before it.
  cursor_is() { [ "$(cursor)" = "$1" ]; }
  cursor_hidden() { [ "$(cursor | cut -d' ' -f1)" = 0 ]; }
  poll cursor_is '1 28 1' || fail "$s: cursor after 10 letters: found '$(cursor)', expected '1 28 1'"
  tm send-keys -t "$s" -l klmnopqrstuvwxyz
  poll cursor_hidden || fail "$s: cursor past column 40: found '$(cursor)', expected it hidden"
  tm send-keys -t "$s" Escape
  expect "$s: exit code" "$(wait_for_exit "$s")" 0
}

# In a Latin-1 locale (made here) typed Latin-1 letters become their code
# page 437 codes, shown as Latin-1 again; a character that code page 437
# lacks (the currency sign) is dropped.
case_editor_latin1() {
  local s=editor-latin1
  mkdir -p "$work/locale"
  if ! localedef -i en_US -f ISO-8859-1 "$work/locale/en_US.ISO-8859-1" > /dev/null 2>&1; then
    echo "$s: skipped, localedef cannot make a Latin-1 locale here"
    return
  fi
  environment="LOCPATH=$work/locale LC_ALL=en_US.ISO-8859-1" start_session "$s" 80 25 tmux-256color "$editor" L1.CFG
  wait_for_text "$s" 'Exclude Name 4:' || return
  sleep 0.3
  tm send-keys -t "$s" -H 4d fc a4 6c 6c 65 72  # M u-umlaut currency-sign l l e r
  # The field shows the letter as the locale's own character.
  LC_ALL=C poll grep -qa $'\xfc' "$work/$s/output" || fail "$s: the typed u-umlaut not shown in Latin-1"
  tm send-keys -t "$s" Enter F1
  expect "$s: exit code" "$(wait_for_exit "$s")" 0
  expect "$s: line 1 saved" "$(head -1 "$work/$s/L1.CFG" | od -An -tx1 | tr -s ' ')" " 4d 81 4c 4c 45 52 0d 0a"
}

# ---- running them

cat > "$work/tmux.conf" << 'EOF'
set -g status off
set -g default-size 80x25
EOF
tm -f "$work/tmux.conf" new-session -d -s idle -x 80 -y 25 'exec sleep 600'
analyser_reference

for case in case_80x24 case_60x20 case_large case_screen_c case_linux case_vt100 case_ansi case_no_terminal \
  case_long_run case_editor_resize case_editor_narrow case_editor_latin1; do
  start_case "$case" "$case"
done
collect_cases
finish_checks "terminal fit test passed"
