#!/usr/bin/env bash
# REFILER in a real terminal (tmux): it converts an address file of the
# previous layout with plain console lines that stay on the shell's screen
# (no full-screen mode), ends with exit code 0, and a second run finds the
# layout correct.
# Usage: refiler_console.sh BUILD_DIR
set -u

build=${1:?usage: refiler_console.sh BUILD_DIR}
name=refiler_console
source "$(dirname "$0")/tmux_session.bash"
refiler=$(program_in "$build" refiler) || exit 1

# Two old records of 329 bytes: first name, name, the rest blank.
for who in "Ada       Lovelace" "Ben       Okafor"; do
  printf '%-35s%-294s' "${who%% *}" "${who##* }"
done > "$tmp/NRVADRES.FIL"

start_shell "$refiler"
run_line 'echo BEFORE-REFILER; $N; echo "rc=$?"'
if wait_for main '^rc=0$'; then
  screen=$(screen_of main)
  grep -q '^BEFORE-REFILER$' <<<"$screen" || fail "the shell's screen did not stay"
  grep -q '^DOS INFO:$' <<<"$screen" || fail "no DOS INFO line"
  grep -q '^NRVADRES.FIL is now ready for use with Norvane 4.x$' <<<"$screen" ||
    fail "no closing line"
  [ "$(stat -c %s "$tmp/NRVADRES.FIL")" = 670 ] || fail "NRVADRES.FIL is not 2 x 335 bytes"
  [ "$(stat -c %s "$tmp/NRVADRES.OLD")" = 658 ] || fail "NRVADRES.OLD is not the old file"
fi
run_line 'clear; $N; echo "rc=$?"'
wait_for main '^Record-layout is already correct\.\.$' && wait_for main '^rc=0$'

finish
