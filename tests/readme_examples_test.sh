#!/usr/bin/env bash
# The README's shell examples, run in bash against the built programs, so
# that every command line it shows works when pasted into a shell.
#
# How the README marks its examples:
#   ```bash           a shell example: run by this test.
#   ```bash notest    a shell example this test cannot run (it builds,
#                     installs, needs root or the installed package): only
#                     checked by bash -n.
#   ```bat, ```crontab, ```text or any other tag
#                     not for a shell (the BBS's DOS batch files, crontab
#                     lines, file contents): left alone.
#   an indented block (four blanks, after a blank line)
#                     taken as a shell example and run, so that a new one
#                     is tested at once; fence it with one of the tags above
#                     when it is something else.
#
# The examples run one after the other in one scratch directory, the BBS's
# directory of the README: a copy of examples/ (its configuration
# TOLVAN1.CFG writes TODAY.BBS and TODAY.RIP beside it), with DISPLAY a
# link to that directory itself and an empty WWW. Each runs as its own
# bash -e -o pipefail with standard input empty and no terminal, the
# programs on the PATH by their names and their lower-case names; a later
# example sees the files an earlier one left. C:\BBS and /BBS in an
# example stand for the scratch directory.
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

# Writes each example to $work/examples/NNNN.TAG (NNNN its first line in
# the README, TAG run or notest), C:\BBS and /BBS replaced by $bbs.
python3 - "$source_dir/README.md" "$work/examples" "$bbs" << 'EOF'
import re, sys
readme, out, bbs = sys.argv[1:]
lines = open(readme, encoding="utf-8").read().split("\n")
def write(first, tag, body):
    text = "\n".join(body) + "\n"
    text = text.replace("C:\\BBS", bbs)
    text = re.sub(r"(?<![\w/.~-])/BBS(?=/|\b)", bbs, text)
    open(f"{out}/{first:04}.{tag}", "w").write(text)
i = 0
while i < len(lines):
    line = lines[i]
    fence = re.match(r"^```\s*(\S*)\s*(\S*)", line)
    if fence:
        start, j = i + 1, i + 1
        while j < len(lines) and not lines[j].startswith("```"):
            j += 1
        language, mark = fence.groups()
        if language == "bash":
            write(start + 1, "notest" if mark == "notest" else "run", lines[start:j])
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

run_count=0
for example in "$work"/examples/*; do
  [ -e "$example" ] || continue
  name=${example##*/}
  where="README.md line $((10#${name%%.*}))"
  if [ "${name##*.}" = notest ]; then
    bash -n "$example" 2> "$work/log" || fail "$where: $(cat "$work/log")"
    continue
  fi
  run_count=$((run_count + 1))
  (cd "$bbs" && PATH=$work/bin:$PATH TERM=dumb bash -e -o pipefail "$example") < /dev/null > "$work/log" 2>&1 ||
    fail "$where: exit $?; its last output:
$(tail -n 5 "$work/log")
(fence an example this test is not to run: \`\`\`bash notest, \`\`\`bat, \`\`\`text)"
done
((run_count > 0)) || fail "no shell example found in README.md"

finish_checks "All README shell examples ran"
