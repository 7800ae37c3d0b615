#!/usr/bin/env bash
# NORVAN without a terminal, and after its terminal went away (tmux). With
# its keys from /dev/null, or with standard output in a file and no
# controlling terminal (setsid), it says "NORVAN needs a terminal" and ends
# with exit code 1 before it makes any file; with standard output in a file
# and the screen on /dev/tty it runs. When its pane is killed, below a shell
# that ignores SIGHUP or in a session of its own, it ends as on SIGHUP (exit
# code 129) and leaves its files whole.
# Usage: norvan_terminal_lost.sh BUILD_DIR
set -u

build=${1:?usage: norvan_terminal_lost.sh BUILD_DIR}
name=norvan_terminal_lost
source "$(dirname "$0")/tmux_session.bash"
norvan=$(program_in "$build" norvan) || exit 1
empty=$tmp/empty
work=$tmp/work
mkdir "$empty" "$work"
record 2461402 00:00 'Dentist' 'Diary' E > "$work/NORVAN.FIL"
cp "$work/NORVAN.FIL" "$tmp/diary.before"

# Whether the directory the program ran in is still empty.
expect_empty() {  # what
  [ -z "$(ls -A "$empty")" ] || fail "$1: files appeared: $(ls -A "$empty" | tr '\n' ' ')"
}

# Waits up to ten seconds for a process to have ended (gone, or a zombie
# that its parent, itself ended by the hang-up, leaves for init to collect).
wait_ended() {  # pid file, what
  local pid i state
  wait_file "$1" || return 1
  pid=$(cat "$1")
  for ((i = 0; i < 100; i++)); do
    state=$(ps -o stat= -p "$pid")
    [ -z "$state" ] || [[ $state == Z* ]] && return 0
    sleep 0.1
  done
  fail "$2: NORVAN (pid $pid) still runs after its terminal went away"
  kill -TERM "$pid"
  return 1
}

# NORVAN in a session of its own name, started by a command line that first
# writes its pid into a file; the about box closed with Enter and the diary's
# entry form opened with F2, so that the end comes in the middle of a dialog.
start_in_pane() {  # session, command line
  tmx new-session -d -s "$1" -x 80 -y 25 -c "$work" \
    env -i HOME="$tmp" HISTFILE=/dev/null PATH=/usr/bin:/bin TERM=screen LANG=C.UTF-8 PS1='$ ' \
    N="$norvan" T="$tmp" bash --norc --noprofile -i
  wait_for "$1" '^\$' || return 1
  tmx send-keys -t "$1" -l "$2"
  tmx send-keys -t "$1" Enter
  wait_for "$1" 'Your Personal Information Manager' || return 1
  tmx send-keys -t "$1" Enter
  wait_gone "$1" 'Your Personal Information Manager' || return 1
  tmx send-keys -t "$1" F2
  wait_for "$1" 'Name     :' || return 1
  tmx send-keys -t "$1" -l 'Half-typed'
  wait_for "$1" 'Half-typed'
}

# The data files as they were: the diary untouched, the configuration whole.
expect_files_whole() {  # what
  cmp -s "$tmp/diary.before" "$work/NORVAN.FIL" || fail "$1: NORVAN.FIL changed"
  [ "$(stat -c %s "$work/NORVAN.CFG" 2>/dev/null)" = 148 ] || fail "$1: NORVAN.CFG is not 148 bytes"
}

start_shell "$norvan" "$empty"

# ---- Keys from /dev/null ----
run_line '$N </dev/null; echo $? > $T/rc'
if check_exit_code 1; then
  wait_for main '^NORVAN needs a terminal$'
  expect_empty "keys from /dev/null"
fi

# ---- No screen: standard output in a file, no controlling terminal ----
rm -f "$tmp/rc"
run_line 'clear; setsid -w $N > $T/console; echo $? > $T/rc'
if check_exit_code 1; then
  [ "$(cat "$tmp/console")" = "NORVAN needs a terminal" ] ||
    fail "standard output holds '$(cat "$tmp/console")', not the line"
  expect_empty "no screen"
fi

# ---- Standard output in a file, the screen on /dev/tty: it runs ----
rm -f "$tmp/rc"
run_line 'clear; $N > $T/console; echo $? > $T/rc'
if wait_for main 'Your Personal Information Manager'; then
  keys Enter
  wait_gone main 'Your Personal Information Manager'
  keys F10
  check_exit_code 0
  [ -s "$tmp/console" ] && fail "console lines without a cause: $(cat "$tmp/console")"
  [ -e "$empty/NORVAN.CFG" ] || fail "no NORVAN.CFG after a run on /dev/tty"
fi

# ---- The pane killed below a shell that ignores SIGHUP ----
if start_in_pane hup "trap '' HUP; sh -c 'echo \$\$ > \$T/pid.hup; exec \$N'; echo \$? > \$T/rc.hup"; then
  tmx kill-session -t hup
  if wait_ended "$tmp/pid.hup" "SIGHUP ignored"; then
    wait_file "$tmp/rc.hup" && { [ "$(cat "$tmp/rc.hup")" = 129 ] ||
      fail "SIGHUP ignored: exit code $(cat "$tmp/rc.hup"), not 129"; }
  fi
  expect_files_whole "SIGHUP ignored"
fi

# ---- The pane killed under NORVAN in a session of its own ----
if start_in_pane own "setsid -w sh -c 'echo \$\$ > \$T/pid.own; exec \$N'"; then
  tmx kill-session -t own
  wait_ended "$tmp/pid.own" "a session of its own"
  expect_files_whole "a session of its own"
fi

finish
