#!/usr/bin/env bash
# The address book in a real terminal (tmux): F7 enters two entries, F6
# finds the first one by its sound with the Sound search, F9 removes it, F10
# ends the program. NRVADRES.FIL is checked byte for byte after the entries
# and after the removal.
# Usage: address_book.sh BUILD_DIR
set -u

build=${1:?usage: address_book.sh BUILD_DIR}
name=address_book
. "$(dirname "$0")/tmux_session.bash"
norvan=$(program_in "$build" norvan) || exit 1

# An address record of a first name, a name and a mailing city.
entry() { address_entry "$1" "$2" '' '' '' "$3"; }

: > "$tmp/NORVAN.FIL"
start_shell "$norvan"

# Types an entry into the empty form and saves it: the first name, the name,
# four fields on to the mailing city, then up to "Input OK". The entry is
# written before the form opens again, empty.
type_entry() {
  wait_for main 'Control-A = ' || return 1
  typed "$1"; keys Enter
  typed "$2"; keys Enter Enter Enter Enter
  typed "$3"
  wait_for main "City         : $3" || return 1
  keys Up Up Up Up Up Up Enter
  wait_gone main "$2" || return 1
  wait_for main 'Control-A = ' || return 1
}

run() {
  start_norvan || return 1

  keys F7
  type_entry John Smith London || return 1
  type_entry Ann Jones Oslo || return 1
  keys Escape
  wait_gone main 'Input addresses' || return 1
  { entry John Smith London; entry Ann Jones Oslo; } | cmp -s - "$tmp/NRVADRES.FIL" ||
    fail "NRVADRES.FIL is not the two entries typed:$(od -An -c "$tmp/NRVADRES.FIL" | head -5)"

  keys F6
  wait_for main 'Consult' || return 1
  keys Down Enter  # the focus from "Index" to "Sound"
  wait_for main 'and press OK for search on Sound' || return 1
  keys Enter
  typed 'SMYTH'
  keys Up Up Enter
  wait_for main 'Name         : Smith' || return 1
  wait_for main 'RecNr: 1' || return 1
  keys Escape
  wait_gone main 'RecNr:' || return 1

  keys F9
  wait_for main 'Press space-bar to remove|Search on:' || return 1
  keys NPage  # record 1
  wait_for main 'Name         : Smith' || return 1
  keys Space
  wait_for main 'Really remove number 1 \?' || return 1
  keys Enter
  wait_for main 'Record removed\.\.' || return 1
  wait_for main 'Name         : Jones' || return 1
  keys Escape
  wait_gone main 'RecNr:' || return 1
  keys F10
}
run

check_exit_code
entry Ann Jones Oslo | cmp -s - "$tmp/NRVADRES.FIL" ||
  fail "NRVADRES.FIL is not the one entry left:$(od -An -c "$tmp/NRVADRES.FIL" | head -5)"

finish
