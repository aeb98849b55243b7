#!/usr/bin/env bash
# Signals and limits that end a run or a save, with and without a terminal:
# SIGHUP, SIGINT and SIGTERM while the log is scanned, while a display file,
# the configuration, or TVNHIST's history or page is written (held at its sync by strace, where strace
# can trace), and while waiting for another node end the program with
# 128 + signal and leave no new file: no WORK.DAT, no half-written file,
# yesterday's pages and the configuration as they were. A file size limit
# ends the run with run-time error 101; a killed run's WORK.DAT is removed
# by the next run.
# Usage: signals_test.sh BIN_DIR SOURCE_DIR
set -u
set -m  # background jobs of their own, so that SIGINT is not ignored in them

bin_dir=$(cd "${1:?usage: signals_test.sh BIN_DIR SOURCE_DIR}" && pwd)
analyser="$bin_dir/TOLVAN30"
editor="$bin_dir/TVNCONFG"
history="$bin_dir/TVNHIST"
[ -x "$analyser" ] && [ -x "$editor" ] && [ -x "$history" ] || { echo "FAIL: no programs in $bin_dir"; exit 1; }

source "${BASH_SOURCE[0]%/*}/tmux_support.bash"
start_tmux_test signals

# strace holds a program at its first (or $2-th) fsync for a second, so that
# a signal reaches it while a new file is unfinished.
if strace -o /dev/null -e trace=none true 2> /dev/null; then
  can_hold=1
else
  can_hold=0
  echo "strace cannot trace here: the cases of a signal during a write are left out"
fi

# Runs "$@" held at fsync number $1, the program's pid in the file pid.
held_at_sync() {
  local when=$1
  shift
  strace -o /dev/null -e trace=fsync -e inject=fsync:delay_enter=1000000:when="$when" \
    sh -c 'echo $$ > pid; exec "$@"' sh "$@"
}

# A run directory $1 with a configuration, a log of $2 filler lines and
# yesterday's pages, and copies of them to compare with.
make_run() {
  mkdir -p "$1"
  printf '%s\r\n' ACT.LOG TODAY.BBS TODAY.RIP 1 'HDR\' 'Signal Test BBS' 'Pat Sysop' Y '' '' '' '' > "$1/TEST.CFG"
  {
    printf '%s\r\n' '14:05 JOHN DOE [2] - LAKEVIEW, OH at 2400 bps' '14:30 JOHN DOE Time Logged: 25 with 35 left'
    yes '14:31 Read 3 messages in Main Board' | head -n "$2" | sed 's/$/\r/'
    printf '%s\r\n' '14:41 MARY ROE [7] - DAYTON, OH at 14400 bps' '14:50 MARY ROE Time Logged: 9 with 51 left'
  } > "$1/ACT.LOG"
  printf 'yesterday\r\n' > "$1/TODAY.BBS"
  printf 'yesterday RIP\r\n' > "$1/TODAY.RIP"
  mkdir -p "$1/old"
  cp -p "$1/TEST.CFG" "$1/TODAY.BBS" "$1/TODAY.RIP" "$1/old/"
}

# Waits up to 10 s until a file matching the pattern $1 exists.
wait_for_file() {
  for _ in $(seq 1000); do
    compgen -G "$1" > /dev/null && return 0
    sleep 0.01
  done
  return 1
}

# Once a file matching $3 is there, sends signal $4 to the program whose
# pid is in $2/pid and checks that background job $5 ends with 128 + the
# signal's number (case $1).
signal_when_there() {
  wait_for_file "$3" || fail "$1: $3 never appeared"
  kill -s "$4" "$(cat "$2/pid")"
  wait "$5"
  expect "$1: exit code" "$?" $((128 + $(kill -l "$4")))
}

# What is left in directory $1 (the copies, pid and output files aside).
left_in() {
  (cd "$1" && ls -A | grep -vxE 'old|pid|out|err|rc|keys' | tr '\n' ' ')
}

# Checks that in directory $1 (case $2) the configuration and the display
# files are yesterday's, with nothing else left.
expect_untouched() {
  local file
  for file in TEST.CFG TODAY.BBS TODAY.RIP; do
    cmp -s "$1/$file" "$1/old/$file" || fail "$2: $file changed"
  done
  expect "$2: files left" "$(left_in "$1")" "ACT.LOG TEST.CFG TODAY.BBS TODAY.RIP "
}

# ---- without a terminal

# During the scan: the signal once WORK.DAT is there.
for signal in HUP INT TERM; do
  dir="$work/scan-$signal"
  make_run "$dir" 1000000
  (cd "$dir" && echo $BASHPID > pid && exec "$analyser" TEST.CFG > out 2>&1 < /dev/null) &
  signal_when_there "scan-$signal" "$dir" "$dir/WORK.DAT" "$signal" $!
  expect_untouched "$dir" "scan-$signal"
done

# While another node holds the directory.
dir="$work/waiting"
make_run "$dir" 10
flock "$dir" sleep 10 &
holder=$!
sleep 0.2
(cd "$dir" && echo $BASHPID > pid && exec "$analyser" TEST.CFG > out 2>&1 < /dev/null) &
job=$!
sleep 0.3
signal_when_there waiting "$dir" "$dir/pid" TERM "$job"
expect_untouched "$dir" "waiting"
kill -- -"$holder"
wait "$holder" 2> /dev/null

# TVNHIST while another node holds the directory of its history.
dir="$work/history-waiting"
make_run "$dir" 10
flock "$dir" sleep 10 &
holder=$!
sleep 0.2
(cd "$dir" && echo $BASHPID > pid && exec "$history" -o WEEK.BBS TEST.CFG > out 2>&1 < /dev/null) &
job=$!
sleep 0.3
signal_when_there history-waiting "$dir" "$dir/pid" TERM "$job"
expect_untouched "$dir" "history-waiting"
kill -- -"$holder"
wait "$holder" 2> /dev/null

if [ "$can_hold" = 1 ]; then
  # TVNHIST while its history (first sync) or its page (second) is written,
  # the display file or the HTML page: the history of before (none) or the
  # whole new one, the page of before.
  for format in bbs html; do
    options=(-o WEEK.BBS)
    [ "$format" = html ] && options=(--html -o WEEK.BBS)
    for stage in 1 2; do
      new=TOLVANE.HIS
      [ "$stage" = 2 ] && new=WEEK.BBS
      for signal in HUP INT TERM; do
        s="history$stage-$format-$signal"
        dir="$work/$s"
        make_run "$dir" 10
        printf 'last week\r\n' > "$dir/WEEK.BBS"
        cp -p "$dir/WEEK.BBS" "$dir/old/"
        (cd "$dir" && held_at_sync "$stage" "$history" "${options[@]}" TEST.CFG > out 2>&1 < /dev/null) &
        signal_when_there "$s" "$dir" "$dir/.$new.new-*" "$signal" $!
        cmp -s "$dir/WEEK.BBS" "$dir/old/WEEK.BBS" || fail "$s: WEEK.BBS changed"
        if [ "$stage" = 1 ]; then
          expect "$s: files left" "$(left_in "$dir")" "ACT.LOG TEST.CFG TODAY.BBS TODAY.RIP WEEK.BBS "
        else
          grep -q '^date,' "$dir/TOLVANE.HIS" || fail "$s: the finished history is not whole"
          expect "$s: files left" "$(left_in "$dir")" "ACT.LOG TEST.CFG TODAY.BBS TODAY.RIP TOLVANE.HIS WEEK.BBS "
        fi
      done
    done
  done

  # While the colour page (first sync) or the RIP page (second) is written.
  # The signal once that page's own new file is there (the colour page's
  # is gone by the time the RIP page's is made).
  for stage in 1 2; do
    page=BBS
    [ "$stage" = 2 ] && page=RIP
    for signal in HUP INT TERM; do
      s="page$stage-$signal"
      dir="$work/$s"
      make_run "$dir" 10
      (cd "$dir" && held_at_sync "$stage" "$analyser" TEST.CFG > out 2>&1 < /dev/null) &
      signal_when_there "$s" "$dir" "$dir/.TODAY.$page.new-*" "$signal" $!
      if [ "$stage" = 1 ]; then
        expect_untouched "$dir" "$s"
      else
        cmp -s "$dir/TODAY.RIP" "$dir/old/TODAY.RIP" || fail "$s: TODAY.RIP changed"
        grep -q 'MARY ROE' "$dir/TODAY.BBS" || fail "$s: the finished colour page is not today's"
        expect "$s: files left" "$(left_in "$dir")" "ACT.LOG TEST.CFG TODAY.BBS TODAY.RIP "
      fi
    done
  done

  # The editor's save.
  for signal in HUP INT TERM; do
    s="save-$signal"
    dir="$work/$s"
    make_run "$dir" 10
    (cd "$dir" && printf 'X\033OP' | held_at_sync 1 "$editor" TEST.CFG > out 2>&1) &
    signal_when_there "$s" "$dir" "$dir/.TEST.CFG.new-*" "$signal" $!
    expect_untouched "$dir" "$s"
  done
fi

# A file size limit: the colour page fails with error 101 and its report;
# WORK.DAT goes with the stop, and yesterday's pages stay.
dir="$work/limit"
make_run "$dir" 10
(cd "$dir" && ulimit -f 2 && exec "$analyser" TEST.CFG > out 2> err < /dev/null)
expect "limit: exit code" "$?" 101
expect "limit: the report" "$(cat "$dir/err")" \
  $'Header file HDR\\TOLVAN1.HDR not found: the title box was used instead\nRuntime error 101 (disk write error) at write of TODAY.BBS.'
cmp -s "$dir/TODAY.BBS" "$dir/old/TODAY.BBS" || fail "limit: TODAY.BBS changed"
expect "limit: files left" "$(left_in "$dir")" "ACT.LOG TEST.CFG TODAY.BBS TODAY.RIP "

# A killed run leaves its WORK.DAT; the next run removes it and ends well.
dir="$work/killed"
make_run "$dir" 1000000
(cd "$dir" && exec "$analyser" TEST.CFG > out 2>&1 < /dev/null) &
pid=$!
wait_for_file "$dir/WORK.DAT" || fail "killed: no WORK.DAT appeared"
kill -s KILL "$pid"
wait "$pid"
[ -e "$dir/WORK.DAT" ] || fail "killed: no stale WORK.DAT to remove"
(cd "$dir" && "$analyser" TEST.CFG > out 2>&1 < /dev/null)
expect "killed: exit code of the next run" "$?" 0
[ "$(grep -c 'JOHN DOE\|MARY ROE' "$dir/TODAY.BBS")" = 2 ] || fail "killed: the next run's page lacks its two callers"
expect "killed: files left" "$(left_in "$dir")" "ACT.LOG TEST.CFG TODAY.BBS TODAY.RIP "

# ---- on a terminal

cat > "$work/tmux.conf" << 'EOF'
set -g status off
set -g default-size 80x25
set -g default-terminal tmux-256color
EOF

# Starts command $2 in directory $1 in a new pane of session $3; its exit
# code goes to $1/rc, and then the channel "$3-ended" is signalled.
start_pane() {
  tm -f "$work/tmux.conf" new-session -d -s "$3" -x 80 -y 25 \
    "cd '$1' && TERM=tmux-256color $2; echo \$? > rc; tmux wait-for -S '$3-ended'; exec sleep 600"
}

# The exit code of the program in pane $2 (directory $1), once it ended.
exit_code_of() {
  timeout 30 tmux -L "$socket" wait-for "$2-ended"
  cat "$1/rc" 2> /dev/null || echo none
}

# Waiting for another node: the line in the activity window, then SIGHUP.
dir="$work/tty-waiting"
make_run "$dir" 10
flock "$dir" sleep 30 &
holder=$!
sleep 0.2
start_pane "$dir" "sh -c 'echo \$\$ > pid; exec \"\$0\" TEST.CFG' '$analyser'" waiting
for _ in $(seq 300); do
  tm capture-pane -t waiting -p | grep -q 'Waiting for another node' && break
  sleep 0.1
done
row18=$(tm capture-pane -t waiting -p | sed -n 18p)
expect "tty-waiting: row 18 during the wait" "${row18:2:27}" "Waiting for another node..."
kill -s HUP "$(cat "$dir/pid")"
expect "tty-waiting: exit code" "$(exit_code_of "$dir" waiting)" 129
expect "tty-waiting: alternate screen and cursor after SIGHUP" \
  "$(tm display -t waiting -p '#{alternate_on} #{cursor_flag}')" "0 1"
expect_untouched "$dir" "tty-waiting"
kill -- -"$holder"
wait "$holder" 2> /dev/null

# SIGTERM while the colour page is written.
if [ "$can_hold" = 1 ]; then
  dir="$work/tty-page"
  make_run "$dir" 10
  start_pane "$dir" "strace -o /dev/null -e trace=fsync -e inject=fsync:delay_enter=1000000:when=1 \
    sh -c 'echo \$\$ > pid; exec \"\$0\" TEST.CFG' '$analyser'" page
  wait_for_file "$dir/.TODAY.BBS.new-*" || fail "tty-page: no new display file appeared"
  kill -s TERM "$(cat "$dir/pid")"
  expect "tty-page: exit code" "$(exit_code_of "$dir" page)" 143
  expect "tty-page: alternate screen and cursor after SIGTERM" \
    "$(tm display -t page -p '#{alternate_on} #{cursor_flag}')" "0 1"
  expect_untouched "$dir" "tty-page"
fi

finish_checks "signals test passed"
