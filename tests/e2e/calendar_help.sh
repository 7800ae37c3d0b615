#!/usr/bin/env bash
# The month calendar and the help in a real terminal (tmux): F5 opens the
# calendar on today's month, with the busy mark beside the day that has an
# event and today's date in the day window; Esc closes it; F1 opens page 1 of
# the help, Stop closes it, and F10 ends the program with exit code 0.
# Usage: calendar_help.sh BUILD_DIR
set -u

build=${1:?usage: calendar_help.sh BUILD_DIR}
name=calendar_help
. "$(dirname "$0")/tmux_session.bash"
norvan=$(program_in "$build" norvan) || exit 1

read -r year month today <<<"$(date '+%Y %m %d')"
busy=1
[ "$((10#$today))" = 1 ] && busy=2
record "$(day_number "$year" "$month" "$busy")" 00:00 Dentist Diary E > "$tmp/NORVAN.FIL"

start_shell "$norvan"

run() {
  start_norvan || return 1
  keys F5
  wait_for main "$(date +%B) $year" || return 1
  local screen
  screen=$(screen_of main)
  grep -q "  $busy«" <<<"$screen" || fail "no busy mark beside day $busy:"$'\n'"$screen"
  grep -q "$(date +%B)  $((10#$today)) , $year" <<<"$screen" || fail "the day window lacks today's date"
  keys Escape
  wait_gone main ' su   mo   tu' || return 1
  keys F1
  wait_for main 'NORVAN \[option\] \[-Ffullpath user dir\]' || return 1
  screen_of main | grep -q '< OK >      < Stop >' || fail "page 1 lacks its buttons"
  keys Tab Enter
  wait_gone main 'Usage :' || return 1
  keys F10
}
run

check_exit_code

finish
