#!/usr/bin/env bash
# NORVAN in a real terminal (tmux), started in an empty directory: the
# desktop and the about box appear, Enter closes the box, Config >
# Monochrome (through Alt, which F12 stands for, and the access letters)
# rewrites the first flag of NORVAN.CFG, and F10 ends the program with exit
# code 0 and the shell's screen back.
# Usage: norvan_start.sh BUILD_DIR
set -u

build=${1:?usage: norvan_start.sh BUILD_DIR}
name=norvan_start
source "$(dirname "$0")/tmux_session.bash"
norvan=$(program_in "$build" norvan) || exit 1
work=$tmp/work
mkdir "$work"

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


start_shell "$norvan" "$work"
run_line 'echo BEFORE-NORVAN; $N; echo $? > $T/rc'

# The desktop under the about box.
wait_for main 'Your Personal Information Manager' || exit 1
screen_of main | sed -n 1p |
  grep -Eq '^  Diary  Diary-Reports  Info  Config  Addresses  Utilities  Quit +[0-2][0-9]:[0-5][0-9]:[0-5][0-9]$' ||
  fail "menu bar and clock not on row 1: '$(screen_of main | sed -n 1p)'"
screen_of main | sed -n 2p | grep -q '░ Norvane 4.1 ░' || fail "no desktop title on row 2"
screen_of main | sed -n 9p | grep -q 'Norvane 4.1' || fail "about box not at row 9"
screen_of main | grep -q '< OK >' || fail "no OK button"
screen_of main | sed -n 25p | grep -q '^ F1: Help' || fail "no status line"
screen_of main | grep -q BEFORE-NORVAN && fail "the program's screen is not the alternate one"
# The first start wrote the configuration: colour, sound and alarms on ("-1"),
# dates month first (" 0").
wait_bytes "$work/NORVAN.CFG" 2d312d312d312030
[ "$(stat -c %s "$work/NORVAN.CFG" 2>/dev/null)" = 148 ] || fail "NORVAN.CFG is not 148 bytes"

tmx send-keys -t main Enter
wait_gone main 'Your Personal Information Manager'

# Config > Monochrome: Alt (F12), C opens Config, o chooses Monochrome.
tmx send-keys -t main F12
wait_menu_bar main
tmx send-keys -t main c
wait_for main 'Monochrome'
tmx send-keys -t main o
wait_bytes "$work/NORVAN.CFG" 2030
wait_gone main 'Monochrome'

# Config again, by the arrows this time: the check mark moved.
tmx send-keys -t main F12
wait_menu_bar main
tmx send-keys -t main Right Right Right Down
if wait_for main '»Monochrome'; then
  screen_of main | grep -q '»Colour' && fail "Colour still checked"
fi
# Each Escape is taken before the next is sent: two in a row would be read as
# Alt+Escape.
tmx send-keys -t main Escape
wait_gone main '»Monochrome'
tmx send-keys -t main Escape
wait_menu_bar main off

tmx send-keys -t main F10
if check_exit_code; then
  wait_for main '^BEFORE-NORVAN$'
  screen_of main | grep -q 'Norvane 4.1' && fail "the program's screen is still shown after the end"
fi
[ "$(head_hex "$work/NORVAN.CFG" 8)" = 20302d312d312030 ] ||
  fail "flags after the run: $(head_hex "$work/NORVAN.CFG" 8)"

finish
