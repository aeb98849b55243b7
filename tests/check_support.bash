# Shared by the test scripts: failed checks counted and reported, polling,
# cases run side by side (each prints its FAIL lines to its own log), and
# the build's list of its programs.

failures=0

# Records a failed check.
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Checks that "$2" (what was found) equals "$3" (what was expected).
expect() {
  [ "$2" = "$3" ] || fail "$1: found '$2', expected '$3'"
}

# Polls the command "$@" every 0.1 s for up to 30 s; false if it never held.
poll() {
  for _ in $(seq 300); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# Reads the names of the build's programs into the array programs, from
# the list the build writes beside its bin/ directory "$1".
read_programs() {
  programs=()
  [ -s "$1/../tolvane_programs.txt" ] || { fail "the build has no list of its programs"; return; }
  mapfile -t programs < "$1/../tolvane_programs.txt"
}

# Ends the script: exit 1 after a failed check, else the message $1.
finish_checks() {
  if ((failures > 0)); then
    echo "$failures check(s) failed"
    exit 1
  fi
  echo "$1"
}

# Starts the case "$2 ..." in the background, its output in $work/logs/$1.log.
start_case() {
  local name=$1
  shift
  mkdir -p "$work/logs"
  "$@" > "$work/logs/$name.log" 2>&1 &
}

# Waits for the cases started, prints their logs and counts their failed checks.
collect_cases() {
  wait
  cat "$work"/logs/*.log
  failures=$((failures + $(cat "$work"/logs/*.log | grep -c '^FAIL:')))
}
