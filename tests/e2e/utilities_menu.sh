#!/usr/bin/env bash
# The Utilities menu of NORVAN in a real terminal (tmux): Back-Up copies the
# diary to drive A (a directory NORVAN_DRIVE_A names) with its date,
# Hows&Why shows its help, and the desk calculator works out 1 / 3 with the
# clock running, then gives the screen back.
# Usage: utilities_menu.sh BUILD_DIR
set -u

build=${1:?usage: utilities_menu.sh BUILD_DIR}
name=utilities_menu
source "$(dirname "$0")/tmux_session.bash"
norvan=$(program_in "$build" norvan) || exit 1
work=$tmp/work
mkdir "$work" "$tmp/a"
printf '%-7s%-5s%-30s%-20s%s' 2461402 00:00 'Dentist' 'Diary' E > "$work/NORVAN.FIL"
touch -d '2024-03-02 08:00:00' "$work/NORVAN.FIL"

start_shell "$norvan" "$work" NORVAN_DRIVE_A="$tmp/a"
start_norvan || exit 1

clock_of() { screen_of main | sed -n 1p | grep -Eo '[0-2][0-9]:[0-5][0-9]:[0-5][0-9]'; }

# Waits up to three seconds for the desktop clock to move on: the program
# is back in its main loop (or in a wait that keeps the clock running).
wait_tick() {
  local before i
  before=$(clock_of)
  for ((i = 0; i < 30; i++)); do
    [ "$(clock_of)" != "$before" ] && return 0
    sleep 0.1
  done
  fail "the clock stands still at $before"
}

# Utilities (Alt, which F12 stands for, then U), Back-Up.
open_utilities() {
  wait_tick
  tmx send-keys -t main F12
  wait_menu_bar main
  tmx send-keys -t main u
  wait_for main 'Calculator'
}
open_utilities
tmx send-keys -t main b
if wait_for main 'Place the BACK-UP-diskette in'; then
  tmx send-keys -t main Enter
  if wait_for main 'NORVAN.FIL copying is done\.\.\.'; then
    screen_of main | grep -q 'NRVMEMO.FIL not found\.\.\.' || fail "no line for the memo file"
    cmp -s "$work/NORVAN.FIL" "$tmp/a/NORVAN.FIL" || fail "the diskette copy differs"
    [ "$(stat -c %Y "$tmp/a/NORVAN.FIL")" = "$(stat -c %Y "$work/NORVAN.FIL")" ] ||
      fail "the diskette copy does not keep the date"
  fi
  tmx send-keys -t main x
  wait_gone main 'Press any key to finish'
fi

# Utilities > Hows&Why: the help box, closed by its button.
open_utilities
tmx send-keys -t main h
if wait_for main "Hows&Why 'Utilities':"; then
  screen_of main | grep -q ' RESTORE : Copies data-files FROM diskette without file-date check' ||
    fail "the help box lacks its last line"
  tmx send-keys -t main Enter
  wait_gone main "Hows&Why 'Utilities':"
fi

# Utilities > Calculator: 1 / 3 = shows six decimals.
open_utilities
tmx send-keys -t main c
if wait_for main 'MC  7  8  9  /  Q'; then
  tmx send-keys -t main -l '1/3'
  tmx send-keys -t main Enter
  wait_for main '0\.333333 '
  wait_tick
  tmx send-keys -t main Escape
  wait_gone main 'MC  7  8  9  /  Q'
fi

tmx send-keys -t main F10
check_exit_code

finish
