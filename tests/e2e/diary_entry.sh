#!/usr/bin/env bash
# One diary event entered through the interactive program in a real terminal
# (tmux): F2 opens the entry form, the event is typed, confirmed and saved,
# the form is left (the file is sorted, "Done reorganizing file"), F10 ends
# the program. NORVAN.FIL then holds exactly that record, byte for byte, and
# NORVAN.CFG the new item name.
# Usage: diary_entry.sh BUILD_DIR
set -u

build=${1:?usage: diary_entry.sh BUILD_DIR}
name=diary_entry
. "$(dirname "$0")/tmux_session.bash"
norvan=$(program_in "$build" norvan) || exit 1

: > "$tmp/NORVAN.FIL"
start_shell "$norvan"

run() {
  start_norvan || return 1
  keys F2
  wait_for main 'Name     :' || return 1
  # A fresh configuration writes dates month first.
  typed 'Dentist'; keys Enter
  typed 'Health'; keys Enter
  typed '12252030'; keys Enter  # on to Frequency (Yearly)
  keys Enter                    # on to "Input OK"
  keys Enter
  wait_for main 'Please check entry' || return 1
  screen_of main | grep -q 'Date        : 12/25/2030' || fail "the check box shows another date"
  keys Enter                    # "Perfect"
  wait_gone main 'Please check entry' || return 1
  # The form is empty again for the next event.
  wait_for main 'Name     :' || return 1
  wait_gone main 'Dentist' || return 1
  keys Escape
  wait_for main 'Done reorganizing file' || return 1
  keys Enter
  wait_gone main 'Done reorganizing file' || return 1
  keys F10
}
run

check_exit_code

# 25 December 2030 is day 2462861; no alarm; a yearly event.
expected=$(record 2462861 00:00 Dentist Health J)
[ "$(stat -c %s "$tmp/NORVAN.FIL")" = 63 ] || fail "NORVAN.FIL holds $(stat -c %s "$tmp/NORVAN.FIL") bytes, not 63"
printf '%s' "$expected" | cmp -s - "$tmp/NORVAN.FIL" ||
  fail "NORVAN.FIL is not the record typed:$(od -An -c "$tmp/NORVAN.FIL")"
[ "$(od -An -tx1 -j62 -N1 "$tmp/NORVAN.FIL" | tr -d ' ')" = 4a ] || fail "the frequency byte is not J"
grep -q 'Health' "$tmp/NORVAN.CFG" || fail "NORVAN.CFG lacks the new item name"

finish
