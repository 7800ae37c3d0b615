#!/usr/bin/env bash
# NORVAN in a real terminal (tmux), started in an empty directory: the
# desktop and the about box appear, Enter closes the box, Config >
# Monochrome (through Alt, which F12 stands for, and the access letters)
# rewrites the first flag of NORVAN.CFG, and F10 ends the program with exit
# code 0 and the shell's screen back.
# Usage: norvan_start.sh BUILD_DIR
set -u

build=${1:?usage: norvan_start.sh BUILD_DIR}
norvan=$(cd "$build" 2>/dev/null && pwd)/norvan
[ -x "$norvan" ] || { echo "missing $norvan" >&2; exit 1; }
command -v tmux >/dev/null || { echo "tmux not installed" >&2; exit 1; }

sock=norvane-e2e-$$
tmp=$(mktemp -d)
work=$tmp/work
mkdir "$work"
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
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

screen_of() { tmx capture-pane -p -t main; }

# Waits up to ten seconds for a line matching an extended regular expression.
wait_for() {
  local pattern=$1 i
  for ((i = 0; i < 100; i++)); do
    screen_of | grep -Eq -- "$pattern" && return 0
    sleep 0.1
  done
  fail "no line matching '$pattern'; the pane shows:"
  screen_of >&2
  return 1
}

# Waits up to ten seconds until no line matches.
wait_gone() {
  local pattern=$1 i
  for ((i = 0; i < 100; i++)); do
    screen_of | grep -Eq -- "$pattern" || return 0
    sleep 0.1
  done
  fail "'$pattern' is still shown:"
  screen_of >&2
  return 1
}

# The first n bytes of a file in hexadecimal, without blanks.
head_hex() { od -An -tx1 -N"$2" "$1" 2>/dev/null | tr -d ' \n'; }

# Waits up to ten seconds for the first bytes of a file (in hexadecimal).
wait_bytes() {
  local file=$1 want=$2 i got=
  for ((i = 0; i < 100; i++)); do
    got=$(head_hex "$file" $((${#want} / 2)))
    [ "$got" = "$want" ] && return 0
    sleep 0.1
  done
  fail "$file starts with '$got', not '$want'"
  return 1
}

wait_file() {
  local i
  for ((i = 0; i < 100; i++)); do
    [ -s "$1" ] && return 0
    sleep 0.1
  done
  fail "no $1"
  return 1
}

tmx new-session -d -s main -x 80 -y 25 -c "$work" \
  env -i HOME="$tmp" HISTFILE=/dev/null PATH=/usr/bin:/bin TERM=screen LANG=C.UTF-8 PS1='$ ' N="$norvan" T="$tmp" \
  bash --norc --noprofile -i
wait_for '^\$' || exit 1
tmx send-keys -t main -l 'echo BEFORE-NORVAN; $N; echo $? > $T/rc'
tmx send-keys -t main Enter

# The desktop under the about box.
wait_for 'Your Personal Information Manager' || exit 1
screen_of | sed -n 1p |
  grep -Eq '^  Diary  Diary-Reports  Info  Config  Addresses  Utilities  Quit +[0-2][0-9]:[0-5][0-9]:[0-5][0-9]$' ||
  fail "menu bar and clock not on row 1: '$(screen_of | sed -n 1p)'"
screen_of | sed -n 2p | grep -q '░ Norvane 4.1 ░' || fail "no desktop title on row 2"
screen_of | sed -n 9p | grep -q 'Norvane 4.1' || fail "about box not at row 9"
screen_of | grep -q '< OK >' || fail "no OK button"
screen_of | sed -n 25p | grep -q '^ F1: Help' || fail "no status line"
screen_of | grep -q BEFORE-NORVAN && fail "the program's screen is not the alternate one"
# The first start wrote the configuration: colour, sound and alarms on ("-1"),
# dates month first (" 0").
wait_bytes "$work/NORVAN.CFG" 2d312d312d312030
[ "$(stat -c %s "$work/NORVAN.CFG" 2>/dev/null)" = 148 ] || fail "NORVAN.CFG is not 148 bytes"

tmx send-keys -t main Enter
wait_gone 'Your Personal Information Manager'

# Config > Monochrome: Alt (F12), C opens Config, o chooses Monochrome.
tmx send-keys -t main F12
sleep 0.2
tmx send-keys -t main c
wait_for 'Monochrome'
tmx send-keys -t main o
wait_bytes "$work/NORVAN.CFG" 2030
wait_gone 'Monochrome'

# Config again, by the arrows this time: the check mark moved.
tmx send-keys -t main F12
sleep 0.2
for k in Right Right Right Down; do tmx send-keys -t main "$k"; sleep 0.1; done
if wait_for '»Monochrome'; then
  screen_of | grep -q '»Colour' && fail "Colour still checked"
fi
tmx send-keys -t main Escape
sleep 0.2
tmx send-keys -t main Escape
sleep 0.2

tmx send-keys -t main F10
if wait_file "$tmp/rc"; then
  [ "$(cat "$tmp/rc")" = 0 ] || fail "exit code $(cat "$tmp/rc"), not 0"
  wait_for '^BEFORE-NORVAN$'
  screen_of | grep -q 'Norvane 4.1' && fail "the program's screen is still shown after the end"
fi
[ "$(head_hex "$work/NORVAN.CFG" 8)" = 20302d312d312030 ] ||
  fail "flags after the run: $(head_hex "$work/NORVAN.CFG" 8)"

if [ "$failures" -ne 0 ]; then
  echo "norvan_start: $failures failure(s)" >&2
  exit 1
fi
echo "norvan_start: all passed"
