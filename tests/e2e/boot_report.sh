#!/usr/bin/env bash
# The boot report in a real terminal (tmux): "norvan Z3" in a directory with
# a diary shows the reporter window with today's birthday and a pinboard
# note; Enter ends the program with exit code 0, the shell's screen and
# terminal modes come back and NORVAN.FRQ holds today's marker line.
# Usage: boot_report.sh BUILD_DIR
set -u

build=${1:?usage: boot_report.sh BUILD_DIR}
name=boot_report
. "$(dirname "$0")/tmux_session.bash"
norvan=$(program_in "$build" norvan) || exit 1

# A birthday on today's day and month in 1992 (a leap year, so 29 February
# works too), one far from today, and a pinboard note.
read -r month day <<<"$(date +'%m %d')"
far_month=$(( (10#$month + 5) % 12 + 1 ))
{
  record "$(day_number 1992 "$month" "$day")" "00:00" "Birthday Kim" "Birthday" "J"
  record "$(day_number 1992 "$far_month" 15)" "00:00" "Birthday Far" "Birthday" "J"
  record 2488069 "00:00" "Water the plants" "Pinboard" "J"
} > "$tmp/NORVAN.FIL"

start_shell "$norvan"
run_line 'echo BEFORE-REPORT; stty -g > $T/stty.before'
wait_for main '^BEFORE-REPORT$'

run_line 'cd $T && $N Z3; echo $? > $T/rc; stty -g > $T/stty.after'
if wait_for main 'Norvane 4\.1 REPORTER'; then
  pane=$(screen_of main)
  grep -q 'BIRTHDAY :' <<<"$pane" || fail "no BIRTHDAY heading"
  grep -Eq 'Birthday Kim +[0-9/]{10} [a-z]{2} [0-9]+ year Today' <<<"$pane" ||
    fail "no row for today's birthday"
  grep -q 'Birthday Far' <<<"$pane" && fail "an event outside the window is shown"
  grep -q 'PINBOARD :' <<<"$pane" || fail "no PINBOARD heading"
  grep -q 'Water the plants *>>>»»»--  bear in mind' <<<"$pane" || fail "no pinboard row"
  grep -q 'Enter = End Report' <<<"$pane" || fail "no Enter line"
  grep -q BEFORE-REPORT <<<"$pane" && fail "the reporter is not on the alternate screen"
fi
tmx send-keys -t main Enter
if check_exit_code; then
  wait_for main '^BEFORE-REPORT$'
  screen_of main | grep -q REPORTER && fail "the reporter is still shown after the end"
  wait_file "$tmp/stty.after" && cmp -s "$tmp/stty.before" "$tmp/stty.after" ||
    fail "terminal modes not restored"
  printf '%s\r\n' "$(date +%m-%d-%Y)" | cmp -s - "$tmp/NORVAN.FRQ" ||
    fail "NORVAN.FRQ is not today's marker line: $(od -c "$tmp/NORVAN.FRQ")"
fi
finish
