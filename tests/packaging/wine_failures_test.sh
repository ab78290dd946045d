#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Usage: wine_failures_test.sh WINE_FAILURES_AWK WORK_DIR
# scripts/test-windows runs again only the tests that failed by Wine alone; the awk program that tells
# them from the others reads ctest's log. Here it reads a log of one run with a test of each kind.
set -uo pipefail
awk_program=$1
work=$2
rm -rf "$work" && mkdir -p "$work"
log=$work/LastTest.log

# One test's entry in the log: its output lines (none for a program Wine ended before it started),
# then how it ended.
entry() {
  local ending=$1
  shift
  echo "Output:"
  echo "----------------------------------------------------------"
  local line
  for line in "$@"; do echo "$line"; done
  echo "<end of output>"
  echo "Test time =   0.01 sec"
  echo "----------------------------------------------------------"
  echo "$ending"
}
start=("Running main() from gtest_main.cc" "[==========] Running 1 test from 1 test suite." "[ RUN      ] A.B")

failures=0
check() {  # name, expected "WINE FAILED", entries already in the log
  local got
  got=$(awk -f "$awk_program" "$log")
  if [ "$got" != "$2" ]; then
    echo "FAIL: $1: counted \"$got\", expected \"$2\""
    failures=$((failures + 1))
  fi
}

entry "Test Failed." >"$log"
check "a program that printed nothing" "1 0"

entry "Test Failed." "${start[@]}" "[       OK ] A.B (3 ms)" "[  PASSED  ] 1 test." >"$log"
check "a program that passed and did not end" "1 0"

entry "Test Failed." "${start[@]}" "a.cpp:3: Failure" "[  FAILED  ] A.B (3 ms)" \
  "[  PASSED  ] 0 tests." "[  FAILED  ] 1 test, listed below:" "[  FAILED  ] A.B" >"$log"
check "a test that failed by itself" "0 1"

entry "Test Failed." "${start[@]}" "a.cpp:3: Failure" >"$log"
check "a test that failed and did not end" "0 1"

{
  entry "Test Passed." "${start[@]}" "[  PASSED  ] 1 test."
  entry "Test Failed."
  entry "Test Failed." "${start[@]}" "[  PASSED  ] 0 tests." "[  FAILED  ] 1 test, listed below:"
} >"$log"
check "one of each in a run" "1 1"

[ "$failures" -eq 0 ] && echo "every case counted as expected"
exit "$failures"
