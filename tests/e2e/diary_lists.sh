#!/usr/bin/env bash
# The diary's lists in a real terminal (tmux): F4 removes the second of three
# events by its number, F3 changes the name of the first; NORVAN.FIL then
# holds the two events left, the name changed, byte for byte.
# Usage: diary_lists.sh BUILD_DIR
set -u

build=${1:?usage: diary_lists.sh BUILD_DIR}
name=diary_lists
. "$(dirname "$0")/tmux_session.bash"
norvan=$(program_in "$build" norvan) || exit 1

# 1, 2 and 3 May 2030: days 2462623 to 2462625.
{
  record 2462623 09:30 Dentist Health E
  record 2462624 00:00 Haircut Diary E
  record 2462625 00:00 'Birthday Ann' Birthday J
} > "$tmp/NORVAN.FIL"
start_shell "$norvan"

run() {
  start_norvan || return 1

  keys F4
  wait_for main '─ Remove ─' || return 1
  wait_for main '  3   05/03/2030' || return 1
  keys Tab Tab Enter            # Select
  wait_for main 'Enter the record-number to be' || return 1
  typed 2; keys Enter
  wait_for main 'Please confirm remove of  : 2' || return 1
  keys Enter                    # OK
  wait_for main 'Done reorganizing file' || return 1
  keys Enter
  wait_gone main 'Done reorganizing file' || return 1
  wait_for main '  2   05/03/2030' || return 1
  keys Escape
  wait_gone main '─ Remove ─' || return 1

  keys F3
  wait_for main '─ Change ─' || return 1
  keys Tab Tab Enter            # Select
  wait_for main 'Enter the changing record' || return 1
  typed 1; keys Enter
  wait_for main 'You wish to change:' || return 1
  keys Tab Tab Enter            # Name
  wait_for main 'Please change the name and press OK' || return 1
  keys End; typed ' Smith'; keys Enter
  wait_for main '  1   05/01/2030 09:30 Dentist Smith' || return 1
  keys Escape
  wait_for main 'Done reorganizing file' || return 1
  keys Enter
  wait_gone main 'Done reorganizing file' || return 1
  keys F10
}
run

check_exit_code

expected=$(record 2462623 09:30 'Dentist Smith' Health E; record 2462625 00:00 'Birthday Ann' Birthday J)
printf '%s' "$expected" | cmp -s - "$tmp/NORVAN.FIL" ||
  fail "NORVAN.FIL is not the two events left:$(od -An -c "$tmp/NORVAN.FIL")"

finish
