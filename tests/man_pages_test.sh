#!/usr/bin/env bash
# The manual pages: each renders in the man macros without a single groff
# warning (-ww turns them all on), names every option that its program's
# --help names, so that a new option cannot go unmentioned, and gives every
# exit code that the --help's table lists ("NNN  what it means"); and the
# --help itself fits a terminal of 80 columns (79 and the cursor).
# Usage: man_pages_test.sh BIN_DIR SOURCE_DIR
set -u
source "${BASH_SOURCE[0]%/*}/check_support.bash"

bin_dir=$(cd "${1:?usage: man_pages_test.sh BIN_DIR SOURCE_DIR}" && pwd)
source_dir=$(cd "${2:?usage: man_pages_test.sh BIN_DIR SOURCE_DIR}" && pwd)
command -v groff > /dev/null || { echo "FAIL: no groff (tools/test installs groff-base)"; exit 1; }

# The options a text names: words of one or two dashes and a letter, not
# inside a hyphenated word.
options_in() {
  grep -oE -- '(^|[^-[:alnum:]])--?[[:alpha:]][[:alnum:]-]*' | sed -E 's/^[^-]+//' | sort -u
}

read_programs "$bin_dir"
for program in "${programs[@]}"; do
  page=$source_dir/man/${program,,}.1
  [ -f "$page" ] || { fail "no manual page man/${program,,}.1"; continue; }
  warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1)
  [ -z "$warnings" ] || fail "${page##*/} warns: $warnings"
  text=$(groff -man -Tascii -P-cbou "$page" 2> /dev/null)
  exit_status=$(sed -n '/^EXIT STATUS/,/^[A-Z]/p' <<< "$text")
  for code in $("$bin_dir/$program" --help | sed -n '/^Exit codes:/,$p' | grep -oE '(^| )[0-9]{1,3}  [a-z]' | grep -oE '[0-9]+'); do
    grep -qwE -- "$code" <<< "$exit_status" || fail "${page##*/} does not give $program's exit code $code"
  done
  wide=$("$bin_dir/$program" --help | awk 'length($0) > 79 { print NR ": " length($0) " columns" }')
  [ -z "$wide" ] || fail "$program --help has lines wider than 79 columns: $wide"
  for option in $("$bin_dir/$program" --help | options_in); do
    grep -qE -- "(^|[^-[:alnum:]])$option([^-[:alnum:]]|\$)" <<< "$text" ||
      fail "${page##*/} does not name $program's option $option"
  done
done

finish_checks "All manual page checks passed"
