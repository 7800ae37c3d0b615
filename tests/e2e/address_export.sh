#!/usr/bin/env bash
# A memo and an export in a real terminal (tmux), with two entries in
# NRVADRES.FIL: F6 opens the browser, PgDn shows the first entry, Ctrl-N the
# memo editor, a line typed and Ctrl-S saves it into NRVMEMO.FIL; then
# Addresses > Export's OK writes C:\MAILMERG.DBF, the result box counts 2
# records, F10 ends the program; dbfread, a reader that knows nothing of this
# program, finds the fields and both entries.
# Usage: address_export.sh BUILD_DIR
set -u

build=${1:?usage: address_export.sh BUILD_DIR}
readers=$(cd "$(dirname "$0")/../readers" && pwd)
name=address_export
. "$(dirname "$0")/tmux_session.bash"
norvan=$(program_in "$build" norvan) || exit 1

: > "$tmp/NORVAN.FIL"
{
  address_entry Anna Berg '' 'Main Street 1' '1234 AB' Oslo 'Golf club' '' '' '' 555-0101 '' '' ''
  address_entry Karl Lee Sales 'Post Box 9' 80331 Munich '' 'Home 2' 80333 Munich 089-1 089-2 089-3 TX-4
} > "$tmp/NRVADRES.FIL"
start_shell "$norvan"

run() {
  start_norvan || return 1
  keys F6
  wait_for main 'Search on:' || return 1
  keys PageDown
  wait_for main 'Anna' || return 1
  keys C-n
  wait_for main 'OK to create new one' || return 1  # no memo file yet
  keys Enter
  wait_for main 'begin memo-field' || return 1
  typed 'Call Anna on Monday'
  keys C-s
  wait_gone main 'begin memo-field' || return 1
  wait_for main 'Memo present' || return 1
  keys Escape
  wait_gone main 'Search on:' || return 1
  keys M-a
  wait_for main 'Mail-Merge' || return 1
  keys x
  wait_for main 'Export address file to:' || return 1
  keys Enter
  wait_for main 'Number of exported records : 2' || return 1
  keys Enter
  wait_gone main 'Number of exported records' || return 1
  keys F10
}
run

check_exit_code
# The memo: record 1 in use, its own number as its link, the line typed; the
# entry points at it.
[ "$(stat -c %s "$tmp/NRVMEMO.FIL" 2>/dev/null)" = 958 ] || fail "NRVMEMO.FIL is not one record"
[ "$(od -An -tx1 -N6 "$tmp/NRVMEMO.FIL" | tr -d ' ')" = 000001000000 ] || fail "memo status or link"
[ "$(dd if="$tmp/NRVMEMO.FIL" bs=1 skip=6 count=68 2>/dev/null)" = "$(printf '%-68s' 'Call Anna on Monday')" ] ||
  fail "the memo's first line is not the one typed"
[ "$(od -An -tx1 -N6 "$tmp/NRVADRES.FIL" | tr -d ' ')" = ffff01000000 ] || fail "the entry's memo link"
[ "$(stat -c %s "$tmp/MAILMERG.DBF" 2>/dev/null)" = 1142 ] || fail "MAILMERG.DBF is not 1,142 bytes"
read=$(PYTHONIOENCODING=utf-8 /usr/bin/python3 "$readers/read_dbf.py" "$tmp/MAILMERG.DBF" 2>&1)
expected=$(printf '%s\n' \
  $'FIRSTNAME\tNAME\tATT\tMADDRS\tMZIP\tMCITY\tMLIST\tHADDRS\tHZIP\tHCITY\tTEL1\tTEL2\tFAX\tTELEX' \
  $'C35\tC35\tC35\tC35\tC7\tC20\tC20\tC35\tC7\tC20\tC20\tC20\tC20\tC20' \
  $'Anna\tBerg\t\tMain Street 1\t1234 AB\tOslo\tGolf club\t\t\t\t555-0101\t\t\t' \
  $'Karl\tLee\tSales\tPost Box 9\t80331\tMunich\t\tHome 2\t80333\tMunich\t089-1\t089-2\t089-3\tTX-4')
[ "$read" = "$expected" ] || fail "dbfread reads:"$'\n'"$read"

finish
