#!/usr/bin/env bash
# The installed programs: `cmake --install` puts norvan and refiler into
# bin/ and their manual pages into share/man/man1/ of the prefix, and
# nothing else; the installed refiler converts an address file in another
# directory, and the installed norvan starts in an empty directory, keeps its
# configuration there and ends with exit code 0, neither finding anything of
# the source or build tree.
# Usage: install.sh BUILD_DIR
set -u

build=${1:?usage: install.sh BUILD_DIR}
name=install
source "$(dirname "$0")/tmux_session.bash"
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
prefix=$tmp/prefix

cmake --install "$build" --prefix "$prefix" >/dev/null || { fail "cmake --install failed"; finish; }
got=$(cd "$prefix" && find . -type f | sort | tr '\n' ' ')
want="./bin/norvan ./bin/refiler ./share/man/man1/norvan.1 ./share/man/man1/refiler.1 "
[ "$got" = "$want" ] || fail "the prefix holds '$got', not '$want'"
for page in norvan.1 refiler.1; do
  cmp -s "$source_dir/man/$page" "$prefix/share/man/man1/$page" || fail "$page is not the page of man/"
done
[ -x "$prefix/bin/norvan" ] && [ -x "$prefix/bin/refiler" ] || fail "the programs are not executable"

# REFILER from a directory of its own, with no terminal: two old records of
# 329 bytes become two of 335, the old file saved beside them.
elsewhere=$tmp/elsewhere
mkdir "$elsewhere"
for who in "Ada Lovelace" "Ben Okafor"; do
  printf '%-35s%-294s' "${who%% *}" "${who##* }"
done > "$elsewhere/NRVADRES.FIL"
out=$(cd "$elsewhere" && env -i PATH=/usr/bin:/bin "$prefix/bin/refiler" </dev/null 2>&1)
rc=$?
[ "$rc" = 0 ] || fail "the installed refiler ended with $rc: $out"
grep -q '^NRVADRES.FIL is now ready for use with Norvane 4.x$' <<<"$out" || fail "refiler said: $out"
[ "$(stat -c %s "$elsewhere/NRVADRES.FIL")" = 670 ] || fail "NRVADRES.FIL is not 2 x 335 bytes"
[ "$(stat -c %s "$elsewhere/NRVADRES.OLD")" = 658 ] || fail "NRVADRES.OLD is not the old file"

# NORVAN from an empty directory: the about box over the desktop, the
# configuration written there, F10 to the end.
empty=$tmp/empty
mkdir "$empty"
start_shell "$prefix/bin/norvan" "$empty"
start_norvan || finish
screen_of main | sed -n 25p | grep -q '^ F1: Help' || fail "no status line"
keys F10
check_exit_code
[ "$(ls -A "$empty")" = NORVAN.CFG ] || fail "$empty holds '$(ls -A "$empty")', not NORVAN.CFG alone"
[ "$(stat -c %s "$empty/NORVAN.CFG" 2>/dev/null)" = 148 ] || fail "NORVAN.CFG is not 148 bytes"

finish
