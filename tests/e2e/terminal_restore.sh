#!/usr/bin/env bash
# The Terminal backend in a real terminal (tmux): the screen appears on the
# alternate screen, keys arrive raw (Ctrl-C is a key), and on the way out -
# normal end, SIGTERM or a suspend - the shell's screen, modes and console
# lines are back.
# A terminal below 80 x 25 shows the notice until it is resized.
# Usage: terminal_restore.sh BUILD_DIR
set -u

build=$(cd "${1:?usage: terminal_restore.sh BUILD_DIR}" && pwd) || exit 1
probe=$build/screen_probe
[ -x "$probe" ] || { echo "missing $probe" >&2; exit 1; }
name=terminal_restore
source "$(dirname "$0")/tmux_session.bash"

# The exit code a run wrote into a file.
expect_rc() {  # file, code, what
  wait_file "$1" || return 1
  [ "$(cat "$1")" = "$2" ] || fail "$3: exit code $(cat "$1"), not $2"
}

# The terminal modes the shell sees after a run, against those before it.
expect_modes() {  # file, what
  wait_file "$1" && cmp -s "$tmp/stty.before" "$1" || fail "terminal modes not restored $2"
}

start_session() {  # name cols rows
  tmx new-session -d -s "$1" -x "$2" -y "$3" -c "$tmp" \
    env -i HOME="$tmp" PATH=/usr/bin:/bin TERM=screen LANG=C.UTF-8 PS1='$ ' P="$probe" T="$tmp" \
    bash --norc --noprofile -i
  wait_for "$1" '^\$' || exit 1
}

run() {  # session, command line
  tmx send-keys -t "$1" -l "$2"
  tmx send-keys -t "$1" Enter
}

# ---- A normal run: screen, a raw key, the shell's screen back ----
start_session main 80 25
run main 'echo BEFORE-PROBE; stty -g > $T/stty.before'
wait_for main '^BEFORE-PROBE$'
run main '$P; echo $? > $T/rc1; stty -g > $T/stty.after1'
if wait_for main '^     HELLO ╔═'; then
  row=$(screen_of main | sed -n 4p)
  [[ $row == "     HELLO ╔═"* ]] || fail "HELLO not at row 3, column 5: '$row'"
  screen_of main | grep -q BEFORE-PROBE && fail "the program's screen is not the alternate one"
  coloured=$(tmx capture-pane -p -e -t main | sed -n 4p)
  [[ $coloured == *"[93"*"44m"*HELLO* || $coloured == *"[44"*"93m"*HELLO* ]] ||
    fail "HELLO not yellow on blue: $(printf %q "$coloured")"
fi
tmx send-keys -t main C-c
if expect_rc "$tmp/rc1" 0 "normal end"; then
  wait_for main '^PROBE KEY ch=03'
  screen_of main | grep -q '^BEFORE-PROBE$' || fail "the shell's screen did not come back"
  screen_of main | grep -q HELLO && fail "HELLO is still shown after the end"
  expect_modes "$tmp/stty.after1" "after a normal end"
fi

# ---- SIGTERM: restored, exit code 128 + 15 ----
run main 'clear; echo BEFORE-TERM; $P $T/pid; echo $? > $T/rc2; stty -g > $T/stty.after2'
if wait_for main '^     HELLO' && wait_file "$tmp/pid"; then
  kill -TERM "$(cat "$tmp/pid")"
  if expect_rc "$tmp/rc2" 143 "SIGTERM"; then
    wait_for main '^BEFORE-TERM$'
    wait_for main '^PROBE HELD$'
    screen_of main | grep -q HELLO && fail "HELLO is still shown after SIGTERM"
    expect_modes "$tmp/stty.after2" "after SIGTERM"
  fi
fi

# ---- Suspend and resume: the shell's screen while stopped, the program's after ----
# (The exit code is taken from fg: a stopped job lets the rest of its line run.)
run main 'clear; $P $T/pid4'
if wait_for main '^     HELLO' && wait_file "$tmp/pid4"; then
  kill -TSTP "$(cat "$tmp/pid4")"
  if wait_for main 'Stopped'; then
    screen_of main | grep -q HELLO && fail "HELLO is still shown while stopped"
    run main 'fg; echo $? > $T/rc4'
    wait_for main '^     HELLO ╔═'
    tmx send-keys -t main z
    expect_rc "$tmp/rc4" 0 "after resume" && wait_for main '^PROBE KEY ch=7A'
  fi
fi

# ---- A terminal too small, then resized ----
start_session small 60 20
run small '$P; echo $? > $T/rc3'
wait_for small 'needs a terminal of at least 80 x 25 \(now 60x20\)'
screen_of small | grep -q HELLO && fail "the screen is shown in a terminal too small"
tmx resize-window -t small -x 80 -y 25
if wait_for small '^     HELLO ╔═'; then
  screen_of small | grep -q 'needs a terminal' && fail "the notice stays after the resize"
fi
tmx send-keys -t small q
expect_rc "$tmp/rc3" 0 "resized run" && wait_for small '^PROBE KEY ch=71'

finish
