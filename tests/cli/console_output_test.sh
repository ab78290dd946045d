#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Usage: console_output_test.sh CLI.exe HOST_DRIVE WORK_DIR EMULATOR...
# brindlewick-cli on a Windows console shows its non-ASCII text as the characters they are, not in the
# console's code page: each case runs it in a pseudo-terminal, where Wine gives it a console, and reads
# the screen. Standard output sent to a file is UTF-8 bytes all the same.
set -uo pipefail
cli=$1
drive=$2
work=$3
shift 3
emulator=("$@")
command -v script >/dev/null || { echo "skipped: no script (bsdutils) to make a pseudo-terminal"; exit 77; }
rm -rf "$work" && mkdir -p "$work"
failures=0

# What the console shows, without blanks: Wine draws the screen with cursor moves, which may stand for
# blanks, and breaks lines at 80 columns.
on_console() {
  script -qec "$1" /dev/null </dev/null | sed 's/\x1b\[[?0-9;]*[A-Za-z]//g' | tr -d '\r\n '
}
run="$(printf '%q ' "${emulator[@]}" "$cli")"
campaign="$drive$work/Łódź"

# name | arguments (shell words) | what to look for ("console": on the screen; a file name: in that
# file of WORK_DIR, which standard output was sent to) | the text
cases=(
  "a folder name on standard output|demo '$campaign'|console|into $campaign"
  "the link arrow|link '$campaign/CC4.EXE' 0 1 --yes|console|Link 000 Ashford.btd ↔ 001 Bellmoor.btd"
  "a file name on standard error|check '$drive$work/Żółw/CC4.EXE'|console|Żółw"
  "standard output sent to a file|unlink '$campaign/CC4.EXE' 0 1 --yes > '$work/unlink.txt'|unlink.txt|Done: Unlink 000 Ashford.btd ↔ 001 Bellmoor.btd"
)
for c in "${cases[@]}"; do
  IFS='|' read -r name arguments where expected <<<"$c"
  shown=$(on_console "$run $arguments")
  if [ "$where" = console ]; then
    expected=${expected// /}
  else
    shown=$(tr -d '\r' <"$work/$where" 2>/dev/null)
  fi
  if [[ "$shown" == *"$expected"* ]]; then
    echo "ok: $name"
  else
    echo "FAIL: $name: expected '$expected', got: $shown"
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ]
