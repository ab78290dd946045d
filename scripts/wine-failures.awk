# SPDX-License-Identifier: GPL-3.0-or-later
# Reads ctest's LastTest.log of a run under Wine and prints how many of its failed tests failed by Wine
# alone and how many failed otherwise: "WINE FAILED".
#
# Every test program prints GoogleTest's first lines before any test runs, and, when its test ends,
# "[  PASSED  ] N tests." with "[  FAILED  ] …" lines below it for each test that failed. A failed test
# that printed nothing, or that said its test passed (no FAILED line) and then did not end, failed by
# Wine; one that says its test failed failed by itself, whatever Wine did.
/^Output:$/ { getline; lines = 0; passed = 0; failed_line = 0; inside = 1; next }
/^<end of output>$/ { inside = 0; next }
inside {
  lines++
  if ($0 ~ /^\[  PASSED  \] /) passed = 1
  if ($0 ~ /^\[  FAILED  \] /) failed_line = 1
}
/^Test Failed\.$/ { if (lines == 0 || (passed && !failed_line)) wine++; else failed++ }
END { print wine + 0, failed + 0 }
