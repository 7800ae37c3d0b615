# Shared by the end-to-end runs (sourced, not a test itself): a private tmux
# server in an 80 x 25 window, a temporary directory, and waits on the pane
# with time limits. The sourcing script sets `name` first.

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

# A shell in session "main", in the temporary directory, with N the program
# and T the directory.
start_shell() {
  tmx new-session -d -s main -x 80 -y 25 -c "$tmp" \
    env -i HOME="$tmp" PATH=/usr/bin:/bin TERM=screen LANG=C.UTF-8 PS1='$ ' N="$1" T="$tmp" \
    bash --norc --noprofile -i
  wait_for main '^\$' || exit 1
}

# Types a command line into the shell.
run_line() {
  tmx send-keys -t main -l "$1"
  tmx send-keys -t main Enter
}

# One 63-byte diary record: day key, alarm, name, item, frequency.
record() { printf '%-7s%-5s%-30s%-20s%s' "$1" "$2" "$3" "$4" "$5"; }

finish() {
  if [ "$failures" -ne 0 ]; then
    echo "$name: $failures failure(s)" >&2
    exit 1
  fi
  echo "$name: all passed"
}
