#!/usr/bin/env bash
# One code for one cause: every program stops with the same run-time error
# number for the same fault of a file it is given, whichever file it is
# (a log, a display file, the history, a configuration, a page): 2 for a
# missing file, 3 for a missing directory, 5 for a directory where a file
# is wanted and for a directory it may not write. The last is tried as
# the unprivileged user nobody when the test runs as root.
# Usage: same_cause_test.sh BIN_DIR SOURCE_DIR
set -u
source "${BASH_SOURCE[0]%/*}/check_support.bash"

bin_dir=$(cd "${1:?usage: same_cause_test.sh BIN_DIR SOURCE_DIR}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 0755 "$work"
mkdir -m 0777 "$work/run"
cd "$work/run" || exit 1
mkdir ADIR RO
chmod 0555 RO
printf '14:05 JOHN DOE [2] - LAKEVIEW, OH at 2400 bps\r\n14:31 JOHN DOE Time Logged: 26 with 34 left\r\n' > ACT.LOG
cp ACT.LOG PAGE.BBS

# A configuration $1 with lines 1 to 3 from $2, $3 and $4.
config() {
  printf '%s\r\n%s\r\n%s\r\n1\r\n\r\nBbs\r\nOp\r\nY\r\n\r\n\r\n\r\n\r\n' "$2" "$3" "$4" > "$1"
}
config OK.CFG ACT.LOG OUT.BBS OUT.RIP
config NOLOG.CFG NONE.LOG OUT.BBS OUT.RIP
config LOGDIR.CFG NODIR/ACT.LOG OUT.BBS OUT.RIP
config COLOURDIR.CFG ACT.LOG NODIR/OUT.BBS OUT.RIP
config RIPDIR.CFG ACT.LOG OUT.BBS NODIR/OUT.RIP
config LOGISDIR.CFG ADIR OUT.BBS OUT.RIP
config COLOURISDIR.CFG ACT.LOG ADIR OUT.RIP
config COLOURRO.CFG ACT.LOG RO/OUT.BBS OUT.RIP
before=$(ls -A . ADIR RO)

# Each case: cause|number|program and arguments; TVNCONFG saves at once
# (F1 on standard input).
cases=(
  "missing file|2|TOLVAN30 NOLOG.CFG"
  "missing file|2|TVNHIST NOLOG.CFG"
  "missing file|2|TVNVIEW NONE.BBS"
  "missing file|2|TVNVIEW --config NONE.CFG PAGE.BBS"
  "missing directory|3|TOLVAN30 LOGDIR.CFG"
  "missing directory|3|TOLVAN30 COLOURDIR.CFG"
  "missing directory|3|TOLVAN30 RIPDIR.CFG"
  "missing directory|3|TVNHIST LOGDIR.CFG"
  "missing directory|3|TVNHIST --history NODIR/TOLVANE.HIS OK.CFG"
  "missing directory|3|TVNHIST -o NODIR/WEEK.BBS OK.CFG"
  "missing directory|3|TVNVIEW NODIR/PAGE.BBS"
  "missing directory|3|TVNVIEW -o NODIR/PAGE.ANS PAGE.BBS"
  "missing directory|3|TVNCONFG NODIR/NEW.CFG"
  "a directory for a file|5|TOLVAN30 LOGISDIR.CFG"
  "a directory for a file|5|TOLVAN30 COLOURISDIR.CFG"
  "a directory for a file|5|TVNHIST LOGISDIR.CFG"
  "a directory for a file|5|TVNHIST --history ADIR OK.CFG"
  "a directory for a file|5|TVNHIST -o ADIR OK.CFG"
  "a directory for a file|5|TVNVIEW ADIR"
  "a directory for a file|5|TVNVIEW -o ADIR PAGE.BBS"
  "a directory for a file|5|TVNCONFG ADIR"
  "no right to write|5|TOLVAN30 COLOURRO.CFG"
  "no right to write|5|TVNHIST --history RO/TOLVANE.HIS OK.CFG"
  "no right to write|5|TVNHIST -o RO/WEEK.BBS OK.CFG"
  "no right to write|5|TVNVIEW -o RO/PAGE.ANS PAGE.BBS"
  "no right to write|5|TVNCONFG RO/NEW.CFG"
)

# Runs the program and arguments "$@" as a user without root's rights.
unprivileged() {
  if ((EUID != 0)); then
    "$@"
  else
    setpriv --reuid=65534 --regid=65534 --clear-groups "$@"
  fi
}

drop_rights=1
if ((EUID == 0)) && ! setpriv --reuid=65534 --regid=65534 --clear-groups "$bin_dir/TVNVIEW" --version > /dev/null 2>&1
then
  echo "note: cannot run the programs as nobody (setpriv); the cases of no right to write are left out"
  drop_rights=0
fi

for case in "${cases[@]}"; do
  IFS='|' read -r cause number command <<< "$case"
  read -r program arguments <<< "$command"
  runner=()
  if [ "$cause" = "no right to write" ]; then
    ((drop_rights)) || continue
    runner=(unprivileged)
  fi
  # shellcheck disable=SC2086
  printf '\033OP' | "${runner[@]}" "$bin_dir/$program" $arguments > "$work/out" 2> "$work/err"
  expect "$cause, $command: exit code" "$?" "$number"
  grep -q "^Runtime error $number (" "$work/err" || fail "$cause, $command: the report: $(cat "$work/err")"
  # What a run may leave before its stop: a display file or the history
  # written in full; never its work file, a staging file or a directory.
  rm -f OUT.BBS OUT.RIP TOLVANE.HIS
  expect "$cause, $command: the files left" "$(ls -A . ADIR RO)" "$before"
done

finish_checks "The same cause gives every program the same code."
