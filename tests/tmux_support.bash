# Shared by the terminal tests: a tmux server of the test's own, and the
# colours of a tmux capture turned into cells of text and SGR colours with
# checks of texts and colours at screen positions; `capture_of`, when set,
# names the capture in the messages.

source "${BASH_SOURCE[0]%/*}/check_support.bash"

# Prepares a test named $1: UTF-8 glyphs, no outer tmux, a work folder
# ($work) and a server socket ($socket) of its own, both removed on exit.
start_tmux_test() {
  export LC_ALL=C.UTF-8
  unset TMUX
  command -v tmux > /dev/null || { echo "FAIL: tmux is not installed"; exit 1; }
  work=$(mktemp -d "${TMPDIR:-/tmp}/tolvane-$1.XXXXXX")
  socket="tolvane-$1-$$-$RANDOM"
  trap cleanup EXIT
}

# Stops the tmux server (and the programs in it) and removes the files.
cleanup() {
  tmux -L "$socket" kill-server > /dev/null 2>&1
  rm -rf "$work"
}

# tmux on the test's own server.
tm() { tmux -L "$socket" "$@"; }

# Reads a `capture-pane -p -e` capture (file $1) into cell_text and
# cell_sgr ("foreground background blink" as SGR numbers; 39/49 default),
# indexed (row - 1) * 80 + column - 1. The SGR state carries across lines.
read_capture() {
  local foreground=39 background=49 blink=0 row=0 column index line character params code
  local -a codes
  cell_text=()
  cell_sgr=()
  while IFS= read -r line || [ -n "$line" ]; do
    row=$((row + 1))
    column=0
    index=0
    while [ "$index" -lt "${#line}" ]; do
      character=${line:index:1}
      if [ "$character" = $'\e' ]; then
        params=${line:index+2}
        params=${params%%m*}
        index=$((index + 3 + ${#params}))
        IFS=';' read -ra codes <<< "${params:-0}"
        for code in "${codes[@]}"; do
          case $code in
            0 | '') foreground=39 background=49 blink=0 ;;
            5) blink=1 ;;
            25) blink=0 ;;
            3[0-7] | 9[0-7] | 39) foreground=$code ;;
            4[0-7] | 49) background=$code ;;
          esac
        done
        continue
      fi
      column=$((column + 1))
      cell_text[(row - 1) * 80 + column - 1]=$character
      cell_sgr[(row - 1) * 80 + column - 1]="$foreground $background $blink"
      index=$((index + 1))
    done
  done < "$1"
}

# The $3 characters of the capture from row $1, column $2.
text_at() {
  local text="" index
  for ((index = ($1 - 1) * 80 + $2 - 1; index < ($1 - 1) * 80 + $2 - 1 + $3; index++)); do
    text+=${cell_text[index]:- }
  done
  printf '%s' "$text"
}

# The colours of the cell at row $1, column $2: "foreground background blink".
sgr_at() { printf '%s' "${cell_sgr[($1 - 1) * 80 + $2 - 1]:-none}"; }

# Checks that every cell of row $1, columns $2 to $3, has the colours $4.
expect_sgr_span() {
  local column
  for ((column = $2; column <= $3; column++)); do
    if [ "$(sgr_at "$1" "$column")" != "$4" ]; then
      fail "${capture_of:+$capture_of: }colours of row $1 column $column: found '$(sgr_at "$1" "$column")', expected '$4'"
      return
    fi
  done
}

# Text $3 at row $1 column $2 in colours $4.
expect_text() {
  expect "${capture_of:+$capture_of: }row $1 column $2" "$(text_at "$1" "$2" "${#3}")" "$3"
  expect_sgr_span "$1" "$2" $(($2 + ${#3} - 1)) "$4"
}
