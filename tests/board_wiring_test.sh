#!/usr/bin/env bash
# The files that wire the programs into a board: examples/cron/tolvane and
# the units of examples/systemd/.
#
# Every entry of the cron file, those commented out too (written "#" and
# the entry, with no blank between), must be cron.d syntax: five valid time
# fields or an @ keyword, the user, the command going into the board's
# directory first, no % that cron would take as the end of the command.
# Each is then run as cron runs it, its \% unescaped, by /bin/sh with
# cron's bare environment and the file's own variables, in a board made
# from the bundled example (the board's directory /srv/bbs standing for
# it): it must end with 0, print nothing (cron would mail it) and write
# what it says. The service's ExecStart lines are run the same way, in its
# WorkingDirectory, and both units must pass systemd-analyze verify, where
# it is installed, with the programs of the build in their ExecStart.
# Usage: board_wiring_test.sh BIN_DIR SOURCE_DIR
set -u
source "${BASH_SOURCE[0]%/*}/check_support.bash"

bin_dir=$(cd "${1:?usage: board_wiring_test.sh BIN_DIR SOURCE_DIR}" && pwd)
source_dir=$(cd "${2:?usage: board_wiring_test.sh BIN_DIR SOURCE_DIR}" && pwd)
cron_file=$source_dir/examples/cron/tolvane
units=$source_dir/examples/systemd
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The programs by both their names, as the package installs them.
mkdir "$work/bin"
read_programs "$bin_dir"
for program in "${programs[@]}"; do
  ln -s "$bin_dir/$program" "$work/bin/$program"
  ln -s "$bin_dir/$program" "$work/bin/${program,,}"
done

# A board of four nodes in the directory $1, made from the bundled example:
# TOLVAN1.CFG for node 1 (its log ACTIVITY.LOG, its pages beside it),
# ALLNODES.CFG for LOGS/NODE1.LOG to NODE4.LOG, ROTATED.CFG for yesterday's
# rotated log ACTIVITY.LOG.1, and DISPLAY/ for the pages of the runs' -o.
make_board() {
  cp -r "$source_dir/examples" "$1"
  mkdir "$1/LOGS" "$1/DISPLAY"
  local node
  for node in 1 2 3 4; do cp "$1/ACTIVITY.LOG" "$1/LOGS/NODE$node.LOG"; done
  sed '1s/.*/LOGS\\NODE?.LOG\r/' "$1/TOLVAN1.CFG" > "$1/ALLNODES.CFG"
  cp "$1/ACTIVITY.LOG" "$1/ACTIVITY.LOG.1"
  sed '1s/.*/ACTIVITY.LOG.1\r/' "$1/TOLVAN1.CFG" > "$1/ROTATED.CFG"
  touch "$work/before"
}

# Checks what the command $3, just run in the board $2, wrote ($1 says
# where the command is): the analyser's two pages, and no work file left;
# TVNHIST's history, with a line of the day it records (the day before
# with --date), and its page of -o.
check_writes() {
  local where=$1 board=$2 command=$3 today
  if [[ $command == *tolvan30* ]]; then
    [ "$board/TODAY.BBS" -nt "$work/before" ] && [ "$board/TODAY.RIP" -nt "$work/before" ] ||
      fail "$where: the analyser wrote no TODAY.BBS and TODAY.RIP"
    [ ! -e "$board/WORK.DAT" ] || fail "$where: WORK.DAT left"
  fi
  if [[ $command == *tvnhist* ]]; then
    today=$(date +%F)
    [[ $command != *--date* ]] || today=$(date -d yesterday +%F)
    grep -q "^$today," "$board/TOLVANE.HIS" 2> /dev/null || fail "$where: TOLVANE.HIS holds no line of $today"
    if [[ $command =~ -o\ ([^ ]+) ]]; then
      [ "$board/${BASH_REMATCH[1]}" -nt "$work/before" ] || fail "$where: no page written to ${BASH_REMATCH[1]}"
    fi
  fi
}

# TVNHIST's --date comes with the run after midnight on the rotated log:
# a build whose TVNHIST lacks it leaves that entry unrun.
has_date_option=true
"$work/bin/tvnhist" --help 2>&1 | grep -q -- --date || has_date_option=false

echo "The cron file"
# Writes each entry to $work/cron/NNNN (NNNN its line in the file) as cron
# would run it, the file's variables to $work/cron/environment, and names
# each fault on standard output.
mkdir "$work/cron"
python3 - "$cron_file" "$work/cron" > "$work/cron.log" << 'EOF'
import os, re, sys
path, out = sys.argv[1:]
text = open(path, encoding="utf-8").read()
faults = []
def fault(message):
    faults.append(message)
    print(message)

# Debian's cron passes over a file in /etc/cron.d whose name has any other
# character, a dot above all, and reads no last line without its line end.
if not re.fullmatch(r"[A-Za-z0-9_-]+", os.path.basename(path)):
    fault(f"the name {os.path.basename(path)} is one cron.d passes over")
if not text.endswith("\n"):
    fault("the last line has no line end: cron does not read it")

names = {"month": "jan feb mar apr may jun jul aug sep oct nov dec".split(),
         "weekday": "sun mon tue wed thu fri sat".split()}
fields = [("minute", 0, 59), ("hour", 0, 23), ("day", 1, 31), ("month", 1, 12), ("weekday", 0, 7)]
keywords = "@reboot @yearly @annually @monthly @weekly @daily @midnight @hourly".split()

def time_field_fault(value, name, low, high):
    # A name stands alone; numbers come as lists of values and ranges, each
    # with an optional step.
    if value.lower() in names.get(name, []):
        return None
    for item in value.split(","):
        m = re.fullmatch(r"(\*|(\d+)(?:-(\d+))?)(?:/(\d+))?", item)
        if not m:
            return f"'{item}' is no {name}"
        numbers = [int(n) for n in m.group(2, 3) if n is not None]
        if any(n < low or n > high for n in numbers):
            return f"{name} '{item}' is outside {low} to {high}"
        if len(numbers) == 2 and numbers[0] > numbers[1]:
            return f"the {name}s '{item}' run backwards"
        if m.group(4) is not None and int(m.group(4)) == 0:
            return f"the {name}s '{item}' step by 0"
    return None

def unescape(command, where):
    # cron's reading of %: \% is a %, a bare % ends the command (what
    # follows is its standard input).
    result, i = "", 0
    while i < len(command):
        if command.startswith("\\%", i):
            result, i = result + "%", i + 2
        elif command[i] == "%":
            fault(f"{where}: a bare % ends the command there: write \\%")
            return result
        else:
            result, i = result + command[i], i + 1
    return result

entries = 0
for number, line in enumerate(text.split("\n")[:-1], 1):
    where = f"line {number}"
    stripped = line.strip()
    if re.match(r"#[0-9*@]", stripped):
        stripped = stripped[1:]  # an entry commented out
    elif stripped == "" or stripped.startswith("#"):
        continue
    variable = re.fullmatch(r"([A-Za-z_][A-Za-z0-9_]*)\s*=\s*(.*)", stripped)
    if variable:
        with open(f"{out}/environment", "a") as f:
            f.write(f"{variable.group(1)}={variable.group(2)}\n")
        continue
    parts = stripped.split(None, 1 if stripped.startswith("@") else 5)
    if stripped.startswith("@"):
        if parts[0] not in keywords:
            fault(f"{where}: {parts[0]} is no cron keyword")
            continue
        rest = parts[1] if len(parts) > 1 else ""
    else:
        if len(parts) < 6:
            fault(f"{where}: no user and command after the five time fields")
            continue
        bad = [f for f in (time_field_fault(v, *field) for v, field in zip(parts, fields)) if f]
        for b in bad:
            fault(f"{where}: {b}")
        if bad:
            continue
        rest = parts[5]
    user_command = rest.split(None, 1)
    if len(user_command) < 2 or not re.fullmatch(r"[a-z_][a-z0-9_-]*", user_command[0]):
        fault(f"{where}: no user before the command")
        continue
    command = user_command[1]
    if not command.startswith("cd /srv/bbs && "):
        fault(f"{where}: the command does not go into the board's directory /srv/bbs first")
        continue
    entries += 1
    with open(f"{out}/{number:04}", "w") as f:
        f.write(unescape(command, where))
if entries == 0:
    fault("no cron entry found")
sys.exit(1 if faults else 0)
EOF
[ $? -eq 0 ] || fail "examples/cron/tolvane: $(cat "$work/cron.log")"

# cron's environment: its own bare one, then the file's variables, the
# build's programs first on the PATH.
cron_environment=(HOME="$work" LOGNAME="$(id -un)" SHELL=/bin/sh PATH=/usr/bin:/bin)
if [ -f "$work/cron/environment" ]; then
  mapfile -t variables < "$work/cron/environment"
  cron_environment+=("${variables[@]}")
fi
for ((i = 0; i < ${#cron_environment[@]}; i++)); do
  [[ ${cron_environment[i]} != PATH=* ]] || cron_environment[i]=PATH=$work/bin:${cron_environment[i]#PATH=}
done
for entry in "$work"/cron/[0-9]*; do
  [ -e "$entry" ] || continue
  where="examples/cron/tolvane line $((10#${entry##*/}))"
  command=$(cat "$entry")
  if [[ $command == *--date* ]] && ! $has_date_option; then
    echo "$where not run: this TVNHIST has no --date"
    continue
  fi
  board=$work/board-${entry##*/}
  make_board "$board"
  if (cd / && env -i "${cron_environment[@]}" /bin/sh -c "${command//\/srv\/bbs/$board}") < /dev/null > "$work/out" 2>&1; then
    [ ! -s "$work/out" ] || fail "$where: printed what cron would mail: $(cat "$work/out")"
  else
    fail "$where: exit $?: $(cat "$work/out")"
  fi
  check_writes "$where" "$board" "$command"
done

echo "The systemd units"
# The service's settings, one NAME=value a line, as systemd reads them.
sed -n 's/^\([A-Za-z]*\)=\(.*\)/\1=\2/p' "$units/tolvane-nightly.service" > "$work/service"
setting() { sed -n "s/^$1=//p" "$work/service"; }
working_directory=$(setting WorkingDirectory)
expect "the service's WorkingDirectory" "$working_directory" /srv/bbs
# With the file system read-only to the service, its WorkingDirectory,
# where the work file and the history go, must be among ReadWritePaths.
if [ "$(setting ProtectSystem)" = strict ]; then
  [[ " $(setting ReadWritePaths | tr '\n' ' ') " == *" $working_directory "* ]] ||
    fail "the service may not write its WorkingDirectory $working_directory (not in ReadWritePaths)"
fi
board=$work/board-service
make_board "$board"
mapfile -t exec_lines < <(setting ExecStart)
((${#exec_lines[@]} > 0)) || fail "the service has no ExecStart"
for exec_line in "${exec_lines[@]}"; do
  read -r -a argv <<< "$exec_line"
  [[ ${argv[0]} == /usr/bin/* ]] || fail "ExecStart=$exec_line: not a program of the package's /usr/bin"
  argv[0]=$work/bin/${argv[0]#/usr/bin/}
  if (cd "$board" && env -i PATH=/usr/bin:/bin "${argv[@]}") < /dev/null > "$work/out" 2>&1; then
    [ ! -s "$work/out" ] || fail "ExecStart=$exec_line: printed $(cat "$work/out")"
  else
    fail "ExecStart=$exec_line: exit $?: $(cat "$work/out")"
  fi
  check_writes "ExecStart=$exec_line" "$board" "$exec_line"
done

if command -v systemd-analyze > /dev/null; then
  # verify wants the programs of ExecStart there: the build's stand in for
  # the installed ones. It reports a doubtful setting without failing, so
  # any line of it that names the units is a failure too.
  mkdir "$work/units"
  for unit in tolvane-nightly.service tolvane-nightly.timer; do
    sed -e "s|/usr/bin/|$work/bin/|" -e "s|/srv/bbs|$board|g" "$units/$unit" > "$work/units/$unit"
  done
  if systemd-analyze verify --man=no "$work/units/tolvane-nightly.service" "$work/units/tolvane-nightly.timer" \
    > "$work/verify.log" 2>&1; then
    ! grep -q tolvane-nightly "$work/verify.log" || fail "systemd-analyze verify: $(cat "$work/verify.log")"
  else
    fail "systemd-analyze verify: exit $?: $(cat "$work/verify.log")"
  fi
else
  echo "systemd-analyze is not installed: the units are not verified"
fi

finish_checks "The cron file and the systemd units work on the example board"
