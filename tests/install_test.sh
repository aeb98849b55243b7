#!/usr/bin/env bash
# cmake --install with a prefix and DESTDIR: the programs in bin/ beside
# their lower-case links, the manual pages compressed in share/man/man1
# under both names, the README, the copyright file made from LICENSE, the
# changelog and the example (with its cron file and systemd units) in
# share/doc/tolvane; the example runs from its installed copy through the
# installed programs' lower-case names.
# Usage: install_test.sh BIN_DIR SOURCE_DIR (BIN_DIR is the build's bin/)
set -u
source "${BASH_SOURCE[0]%/*}/check_support.bash"

bin_dir=$(cd "${1:?usage: install_test.sh BIN_DIR SOURCE_DIR}" && pwd)
source_dir=$(cd "${2:?usage: install_test.sh BIN_DIR SOURCE_DIR}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

DESTDIR=$work/root cmake --install "${bin_dir%/bin}" --prefix /opt/tolvane > "$work/install.log" ||
  fail "cmake --install: $(cat "$work/install.log")"
prefix=$work/root/opt/tolvane
docs=$prefix/share/doc/tolvane

read_programs "$bin_dir"
for program in "${programs[@]}"; do
  lower=${program,,}
  [ -x "$prefix/bin/$program" ] || fail "no bin/$program"
  [ "$(readlink "$prefix/bin/$lower")" = "$program" ] || fail "bin/$lower is no link to $program"
  man1=$prefix/share/man/man1
  zcat "$man1/$lower.1.gz" 2> /dev/null | cmp -s "$source_dir/man/$lower.1" - || fail "no share/man/man1/$lower.1.gz"
  [ "$(readlink "$man1/$program.1.gz")" = "$lower.1.gz" ] || fail "share/man/man1/$program.1.gz is no link to $lower.1.gz"
done
zcat "$docs/changelog.gz" 2> /dev/null | cmp -s "$source_dir/CHANGELOG.md" - || fail "share/doc/tolvane/changelog.gz is not CHANGELOG.md"
# The copyright file's licence paragraph is LICENSE's text from the
# permission on, each line indented, a blank line written as " .".
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' "$docs/copyright" ||
  fail "share/doc/tolvane/copyright is not in Debian's machine-readable format"
grep -qx 'Copyright: 2026 the Tolvane developers' "$docs/copyright" || fail "share/doc/tolvane/copyright names no holder"
expect "the copyright file's licence" \
  "$(sed -n '/^License: Expat$/,$p' "$docs/copyright" | tail -n +2)" \
  "$(sed -n '/^Permission is hereby granted/,$p' "$source_dir/LICENSE" | sed -e 's/^$/./' -e 's/^/ /')"
[ ! -e "$docs/changelog.Debian.gz" ] || fail "the Debian package's own changelog installed by cmake --install"
for file in README.md docs/tvnview-example.png docs/tvnhist-example.png docs/tvnhist-html-example.png \
  examples/TOLVAN1.CFG examples/ACTIVITY.LOG examples/HEADERS/TOLVAN1.HDR examples/cron/tolvane \
  examples/systemd/tolvane-nightly.service examples/systemd/tolvane-nightly.timer; do
  cmp -s "$source_dir/$file" "$docs/$file" || fail "share/doc/tolvane/$file is not the source's"
done

cp -r "$docs/examples" "$work/example"
cd "$work/example" || exit 1
PATH=$prefix/bin:$PATH tolvan30 TOLVAN1.CFG > /dev/null || fail "tolvan30 on the installed example: exit $?"
[ -s TODAY.BBS ] && [ -s TODAY.RIP ] || fail "the installed example wrote no display files"
[ ! -e WORK.DAT ] || fail "WORK.DAT left after the run"
PATH=$prefix/bin:$PATH tvnview --utf8 --plain TODAY.BBS | grep -q 'SysOp: Ottilie Brandvold' ||
  fail "tvnview does not show the installed example's page"
PATH=$prefix/bin:$PATH tvnhist -o WEEK.BBS TOLVAN1.CFG || fail "tvnhist on the installed example: exit $?"
[ -s TOLVANE.HIS ] && grep -q 'Calls by the Hour' WEEK.BBS || fail "tvnhist kept no history or wrote no page"

finish_checks "All install checks passed"
