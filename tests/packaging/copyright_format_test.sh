#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Usage: copyright_format_test.sh CHECKER COPYRIGHT_FILE WORK_DIR
# The shipped copyright file passes the checker; each case below breaks a copy of it in one way, and the
# checker must refuse the copy and name the fault.
set -uo pipefail
checker=$1
copyright=$2
work=$3
rm -rf "$work" && mkdir -p "$work"
failures=0

if ! out=$("$checker" "$copyright" 2>&1); then
  echo "FAIL: the shipped copyright file is refused: $out"
  failures=$((failures + 1))
fi

# name | sed program applied to the copy | text the checker's message must hold
cases=(
  "no-format|/^Format:/d|no Format: field"
  "files-star-not-first|0,/^Files: \*$/s//Files: src\/*/|is not \"Files: *\""
  "no-copyright|0,/^Copyright:/{/^Copyright:/d}|has no Copyright"
  "licence-without-text|/^License: GPL-3+$/,/^$/{/^ /d}|has no text"
  "licence-used-nowhere|\$s/\$/\\n\\nLicense: Unused\\n Some text./|is used by no Files paragraph"
  "licence-twice|\$s/\$/\\n\\nLicense: Expat\\n Again./|is given twice"
  "field-twice|/^Upstream-Name:/p|appears twice"
  "stray-line|/^Files: \*$/a not-a-field|neither a field nor a continuation"
  "continuation-first|1i\\ orphan|continuation line outside any field"
)
for c in "${cases[@]}"; do
  IFS='|' read -r name program expected <<<"$c"
  broken="$work/$name"
  sed -e "$program" "$copyright" >"$broken"
  if cmp -s "$broken" "$copyright"; then
    echo "FAIL: $name: the case did not change the file"
    failures=$((failures + 1))
  elif out=$("$checker" "$broken" 2>&1); then
    echo "FAIL: $name: the checker accepted it"
    failures=$((failures + 1))
  elif [[ "$out" != *"$expected"* ]]; then
    echo "FAIL: $name: expected a message with '$expected', got: $out"
    failures=$((failures + 1))
  else
    echo "ok: $name"
  fi
done
[ "$failures" -eq 0 ]
