# Shared by the end-to-end runs (sourced, not a test itself): a private tmux
# server in an 80 x 25 window, a temporary directory, waits on the pane with
# time limits, the program's start and exit code, and the records of the
# data files. The sourcing script sets `name` first.

command -v tmux >/dev/null || { echo "tmux not installed" >&2; exit 1; }

sock=norvane-e2e-$$
tmp=$(mktemp -d)
tmx() { tmux -L "$sock" -f /dev/null "$@"; }
cleanup() {
  tmx kill-server 2>/dev/null
  # The shell in the pane may still be on its way out.
  local i
  for ((i = 0; i < 20; i++)); do
    rm -rf "$tmp" 2>/dev/null && return
    sleep 0.1
  done
  rm -rf "$tmp"
}
trap cleanup EXIT

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); return 1; }

screen_of() { tmx capture-pane -p -t "$1"; }

# The path of a program in the build directory; false, after saying so, when
# it is not there.
program_in() {  # build directory, program
  local path
  path=$(cd "$1" 2>/dev/null && pwd)/$2
  [ -x "$path" ] || { echo "missing $path" >&2; return 1; }
  echo "$path"
}

# Waits up to ten seconds for a line matching an extended regular expression.
wait_for() {
  local session=$1 pattern=$2 i
  for ((i = 0; i < 100; i++)); do
    screen_of "$session" | grep -Eq -- "$pattern" && return 0
    sleep 0.1
  done
  fail "[$session] no line matching '$pattern'; the pane shows:"
  screen_of "$session" >&2
  return 1
}

# Waits up to ten seconds until a pattern is no longer on the screen.
wait_gone() {
  local session=$1 pattern=$2 i
  for ((i = 0; i < 100; i++)); do
    screen_of "$session" | grep -Eq -- "$pattern" || return 0
    sleep 0.1
  done
  fail "[$session] '$pattern' stays on the screen"
  return 1
}

# Whether the menu bar is active: its chosen title shows on black, which row 1
# of the pane (with its colours) holds only then.
menu_bar_active() {
  tmx capture-pane -e -p -t "$1" -S 0 -E 0 | grep -Eq $'\e''\[([0-9]+;)*40m'
}

# Waits up to ten seconds until the menu bar is active, or with "off" until
# it is no longer.
wait_menu_bar() {
  local session=$1 want=${2:-on} i
  for ((i = 0; i < 100; i++)); do
    if menu_bar_active "$session"; then [ "$want" = on ] && return 0
    else [ "$want" = off ] && return 0
    fi
    sleep 0.1
  done
  fail "[$session] the menu bar is not $want; row 1 shows: $(screen_of "$session" | sed -n 1p)"
  return 1
}

# Waits up to ten seconds for a file to be written.
wait_file() {
  local i
  for ((i = 0; i < 100; i++)); do
    [ -s "$1" ] && return 0
    sleep 0.1
  done
  fail "no $1"
  return 1
}

# A shell in session "main" with N the program and T the temporary
# directory, working in a directory (the temporary one unless named), with
# any further NAME=value settings in its environment.
start_shell() {  # program [directory [NAME=value ...]]
  local program=$1 dir=${2:-$tmp}
  shift $(($# < 2 ? $# : 2))
  tmx new-session -d -s main -x 80 -y 25 -c "$dir" \
    env -i HOME="$tmp" HISTFILE=/dev/null PATH=/usr/bin:/bin TERM=screen LANG=C.UTF-8 PS1='$ ' \
    N="$program" T="$tmp" "$@" bash --norc --noprofile -i
  wait_for main '^\$' || exit 1
}

# Keys by their tmux names, and text typed as it stands, into session "main".
keys() { tmx send-keys -t main "$@"; }
typed() { tmx send-keys -t main -l "$1"; }

# Types a command line into the shell.
run_line() {
  typed "$1"
  keys Enter
}

# Starts the program from the shell, its exit code to be written to $T/rc,
# and waits until the about box it opens with has been closed with Enter.
start_norvan() {
  run_line '$N; echo $? > $T/rc'
  wait_for main 'Your Personal Information Manager' || return 1
  keys Enter
  wait_gone main 'Your Personal Information Manager'
}

# Waits for the exit code in $T/rc and checks it (0 unless named); false
# only when none came.
check_exit_code() {
  local want=${1:-0}
  wait_file "$tmp/rc" || return 1
  [ "$(cat "$tmp/rc")" = "$want" ] || fail "exit code $(cat "$tmp/rc"), not $want"
  return 0
}

# The day number of a date (year, month, day; leading zeros allowed).
day_number() {
  local y=$1 m=$((10#$2)) d=$((10#$3)) a y2 m2
  a=$(((14 - m) / 12)); y2=$((y + 4800 - a)); m2=$((m + 12 * a - 3))
  echo $((d + (153 * m2 + 2) / 5 + 365 * y2 + y2 / 4 - y2 / 100 + y2 / 400 - 32045))
}

# One 63-byte diary record: day key, alarm, name, item, frequency.
record() { printf '%-7s%-5s%-30s%-20s%s' "$1" "$2" "$3" "$4" "$5"; }

# One 335-byte address record without a memo: the link, then the fourteen
# fields at their widths, those not given blank.
address_entry() {
  printf '\0\0\0\0\0\0'
  printf '%-35s%-35s%-35s%-35s%-7s%-20s%-20s%-35s%-7s%-20s%-20s%-20s%-20s%-20s' "$@"
}

finish() {
  if [ "$failures" -ne 0 ]; then
    echo "$name: $failures failure(s)" >&2
    exit 1
  fi
  echo "$name: all passed"
}
