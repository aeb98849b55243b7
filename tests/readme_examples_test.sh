#!/usr/bin/env bash
# The README's shell examples, run in bash against the built programs, so
# that every command line it shows works when pasted into a shell.
#
# How the README marks its examples:
#   ```bash           a shell example: run by this test.
#   ```bash notest    a shell example this test cannot run (it builds,
#                     installs, needs root or the installed package): only
#                     checked by bash -n, and a program of the source that
#                     it starts (tools/test) must be there, as must a
#                     target it builds (--target example).
#   ```crontab        lines of a user's crontab: the command of each,
#                     after its five time fields, must go into the board's
#                     directory first (cd /srv/bbs && ...) and hold no %
#                     but as \%; it is run as cron runs it, by /bin/sh with
#                     its \% unescaped, and must print nothing (cron would
#                     mail it).
#   ```TAG FILE       (any tag but bash, FILE a file of the source, such as
#                     examples/cron/tolvane) an excerpt of that file: each
#                     of its lines must be a line of the file.
#   ```bat, ```text or any other tag
#                     not for a shell (the BBS's DOS batch files, file
#                     contents): left alone.
#   an indented block (four blanks, after a blank line)
#                     taken as a shell example and run, so that a new one
#                     is tested at once; fence it with one of the tags above
#                     when it is something else.
# A fence may be indented, as in a list's item.
#
# The examples run one after the other in one scratch directory, the BBS's
# directory of the README: a copy of examples/ (its configuration
# TOLVAN1.CFG writes TODAY.BBS and TODAY.RIP beside it), with DISPLAY a
# link to that directory itself, an empty WWW and ACTIVITY.LOG.1, a copy of
# the log standing for yesterday's as rotated. Each runs as its own
# bash -e -o pipefail with standard input empty and no terminal, the
# programs on the PATH by their names and their lower-case names; a later
# example sees the files an earlier one left. C:\BBS and /BBS in an
# example, and /srv/bbs in a crontab line, stand for the scratch directory.
# Usage: readme_examples_test.sh BIN_DIR SOURCE_DIR
set -u
source "${BASH_SOURCE[0]%/*}/check_support.bash"

bin_dir=$(cd "${1:?usage: readme_examples_test.sh BIN_DIR SOURCE_DIR}" && pwd)
source_dir=$(cd "${2:?usage: readme_examples_test.sh BIN_DIR SOURCE_DIR}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir "$work/bin" "$work/examples"
read_programs "$bin_dir"
for program in "${programs[@]}"; do
  ln -s "$bin_dir/$program" "$work/bin/$program"
  ln -s "$bin_dir/$program" "$work/bin/${program,,}"
done
bbs=$work/bbs
cp -r "$source_dir/examples" "$bbs"
ln -s . "$bbs/DISPLAY"
mkdir "$bbs/WWW"
cp "$bbs/ACTIVITY.LOG" "$bbs/ACTIVITY.LOG.1"

# Writes each example to $work/examples/NNNN.TAG (NNNN its first line in
# the README, TAG run or notest), C:\BBS and /BBS replaced by $bbs; each
# crontab line to NNNN.cron, and each excerpt to NNNN.excerpt, the file it
# is of on its first line.
python3 - "$source_dir/README.md" "$work/examples" "$bbs" "$source_dir" << 'EOF'
import os, re, sys
readme, out, bbs, source = sys.argv[1:]
lines = open(readme, encoding="utf-8").read().split("\n")
def write(first, tag, body):
    text = "\n".join(body) + "\n"
    text = text.replace("C:\\BBS", bbs)
    text = re.sub(r"(?<![\w/.~-])/BBS(?=/|\b)", bbs, text)
    open(f"{out}/{first:04}.{tag}", "w").write(text)
i = 0
while i < len(lines):
    line = lines[i]
    fence = re.match(r"^( *)```\s*(\S*)\s*(\S*)", line)
    if fence:
        # A fence may be indented, as in a list's item: its lines lose that
        # indentation.
        indent, language, mark = fence.groups()
        start, j = i + 1, i + 1
        while j < len(lines) and not lines[j].lstrip(" ").startswith("```"):
            lines[j] = lines[j][len(indent):] if lines[j].startswith(indent) else lines[j]
            j += 1
        if language == "bash":
            write(start + 1, "notest" if mark == "notest" else "run", lines[start:j])
        elif mark and os.path.isfile(os.path.join(source, mark)):
            open(f"{out}/{start + 1:04}.excerpt", "w").write("\n".join([mark] + lines[start:j]) + "\n")
        elif language == "crontab":
            for k in range(start, j):
                if lines[k].strip() and not lines[k].lstrip().startswith("#"):
                    open(f"{out}/{k + 1:04}.cron", "w").write(lines[k] + "\n")
        i = j + 1
    elif line.startswith("    ") and (i == 0 or lines[i - 1] == ""):
        start = i
        while i < len(lines) and (lines[i].startswith("    ") or lines[i] == ""):
            i += 1
        body = [l[4:] for l in lines[start:i]]
        while body and body[-1] == "":
            body.pop()
        write(start + 1, "run", body)
    else:
        i += 1
EOF

# Checks an example this test does not run: its syntax, the programs of
# the source it starts and the targets it builds.
check_notest() {
  local where=$1 example=$2 word target
  bash -n "$example" 2> "$work/log" || fail "$where: $(cat "$work/log")"
  for word in $(grep -oE '(^|[;&|(] *)[a-z_]+/[A-Za-z0-9_./-]+' "$example" | grep -oE '[a-z_]+/[A-Za-z0-9_./-]+$'); do
    [ -e "$source_dir/${word%%/*}" ] || continue  # not a path of the source
    [ -x "$source_dir/$word" ] || fail "$where: $word is no program of the source"
  done
  for target in $(grep -oE -- '--target [A-Za-z0-9_]+' "$example" | cut -d' ' -f2); do
    grep -qE "add_custom_target\($target( |\$)" "$source_dir/CMakeLists.txt" ||
      fail "$where: the build has no target $target"
  done
}

# Runs a crontab line as cron would: its command after the five time
# fields, a \% as %, by /bin/sh in cron's bare environment.
run_cron_line() {
  local where=$1 line command
  line=$(cat "$2")
  command=$(sed -E 's/^[[:space:]]*([^[:space:]]+[[:space:]]+){5}//' <<< "$line")
  [[ $command == "cd /srv/bbs && "* ]] || {
    fail "$where: the crontab command does not go into the board's directory first (cd /srv/bbs && ...)"
    return
  }
  [[ ! $command =~ (^|[^\\])% ]] || { fail "$where: a bare % ends a crontab command: write \\%"; return; }
  command=${command//\\%/%}
  command=${command//\/srv\/bbs/$bbs}
  (cd / && env -i HOME="$work" SHELL=/bin/sh PATH="$work/bin:/usr/bin:/bin" /bin/sh -c "$command") \
    < /dev/null > "$work/log" 2>&1 || { fail "$where: exit $?: $(tail -n 5 "$work/log")"; return; }
  [ ! -s "$work/log" ] || fail "$where: the crontab command printed (cron would mail it): $(head -n 5 "$work/log")"
}

# Checks that each line of an excerpt is a line of the file it is of.
check_excerpt() {
  local where=$1 file line
  file=$(head -n 1 "$2")
  while IFS= read -r line; do
    [ -z "$line" ] || grep -qxF -- "$line" "$source_dir/$file" || fail "$where: '$line' is not a line of $file"
  done < <(tail -n +2 "$2")
}

run_count=0
for example in "$work"/examples/*; do
  [ -e "$example" ] || continue
  name=${example##*/}
  where="README.md line $((10#${name%%.*}))"
  case ${name##*.} in
    notest) check_notest "$where" "$example"; continue ;;
    cron) run_cron_line "$where" "$example"; continue ;;
    excerpt) check_excerpt "$where" "$example"; continue ;;
  esac
  run_count=$((run_count + 1))
  (cd "$bbs" && PATH=$work/bin:$PATH TERM=dumb bash -e -o pipefail "$example") < /dev/null > "$work/log" 2>&1 ||
    fail "$where: exit $?; its last output:
$(tail -n 5 "$work/log")
(fence an example this test is not to run: \`\`\`bash notest, \`\`\`bat, \`\`\`text)"
done
((run_count > 0)) || fail "no shell example found in README.md"

finish_checks "All README shell examples ran"
