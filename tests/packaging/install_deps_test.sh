#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Usage: install_deps_test.sh INSTALL_DEPS WORK_DIR
# scripts/install-deps refuses, before apt is asked for anything, a system whose packages cannot build
# the program, and says what the build needs; on one that can, it goes on to install. It runs here on
# an os-release file of each case (BW_OS_RELEASE) with stand-ins for dpkg-query (every package
# missing), apt-get (which records its calls and installs nothing) and cmake (of the case's version).
set -uo pipefail
script=$1
work=$2
rm -rf "$work" && mkdir -p "$work/bin"
failures=0

cat >"$work/bin/dpkg-query" <<'EOF'
#!/bin/sh
echo not-installed
EOF
cat >"$work/bin/apt-get" <<'EOF'
#!/bin/sh
echo "apt-get $*" >>"$BW_TEST_APT_LOG"
EOF
cat >"$work/bin/sudo" <<'EOF'
#!/bin/sh
exec "$@"
EOF
cat >"$work/bin/cmake" <<'EOF'
#!/bin/sh
echo "cmake version $BW_TEST_CMAKE_VERSION"
EOF
chmod +x "$work/bin/"*

# name | os-release, lines split by \n | the version cmake gives | apt asked to install (yes, no) |
# exit status | text the output must hold ("": none)
cases=(
  'debian-11|ID=debian\nVERSION_ID="11"\nPRETTY_NAME="Debian GNU/Linux 11 (bullseye)"|3.18.4|no|1|Debian GNU/Linux 11 (bullseye) is too old for this build: it needs CMake 3.25 or later and Qt 6.2 or later'
  'ubuntu-22.04|ID=ubuntu\nID_LIKE=debian\nVERSION_ID="22.04"\nPRETTY_NAME="Ubuntu 22.04.4 LTS"|3.22.1|no|1|Ubuntu 22.04.4 LTS is too old for this build'
  'ubuntu-22.10|ID=ubuntu\nID_LIKE=debian\nVERSION_ID="22.10"\nPRETTY_NAME="Ubuntu 22.10"|3.24.2|no|1|Debian 12 (bookworm) or later, or Ubuntu 23.04 or later'
  'fedora|ID=fedora\nVERSION_ID=39\nPRETTY_NAME="Fedora Linux 39 (Workstation Edition)"|3.27.7|no|1|Fedora Linux 39 (Workstation Edition) is neither Debian nor Ubuntu'
  'debian-12|ID=debian\nVERSION_ID="12"\nPRETTY_NAME="Debian GNU/Linux 12 (bookworm)"|3.25.1|yes|0|'
  'debian-testing|ID=debian\nPRETTY_NAME="Debian GNU/Linux trixie/sid"|3.31.6|yes|0|'
  'ubuntu-23.04|ID=ubuntu\nID_LIKE=debian\nVERSION_ID="23.04"\nPRETTY_NAME="Ubuntu 23.04"|3.25.1|yes|0|'
  'ubuntu-24.04|ID=ubuntu\nID_LIKE=debian\nVERSION_ID="24.04"\nPRETTY_NAME="Ubuntu 24.04.1 LTS"|3.28.3|yes|0|'
  'derivative-with-old-cmake|ID=linuxmint\nID_LIKE="ubuntu debian"\nVERSION_ID="21.3"\nPRETTY_NAME="Linux Mint 21.3"|3.22.1|yes|1|cmake is version 3.22.1; the build needs CMake 3.25 or later'
  'derivative-with-new-cmake|ID=linuxmint\nID_LIKE="ubuntu debian"\nVERSION_ID="22"\nPRETTY_NAME="Linux Mint 22"|3.28.3|yes|0|'
)
for c in "${cases[@]}"; do
  IFS='|' read -r name release cmake_version installs status expected <<<"$c"
  printf '%b\n' "$release" >"$work/$name.os-release"
  rm -f "$work/$name.apt"
  out=$(PATH="$work/bin:$PATH" BW_OS_RELEASE="$work/$name.os-release" BW_TEST_APT_LOG="$work/$name.apt" \
    BW_TEST_CMAKE_VERSION="$cmake_version" bash "$script" 2>&1)
  got_status=$?
  asked=no
  grep -q '^apt-get .* install ' "$work/$name.apt" 2>/dev/null && asked=yes
  if [ "$got_status" -ne "$status" ]; then
    echo "FAIL: $name: exit status $got_status, expected $status: $out"
    failures=$((failures + 1))
  elif [ "$asked" != "$installs" ]; then
    echo "FAIL: $name: apt asked to install: $asked, expected $installs: $out"
    failures=$((failures + 1))
  elif [ -n "$expected" ] && [[ "$out" != *"$expected"* ]]; then
    echo "FAIL: $name: expected a message with '$expected', got: $out"
    failures=$((failures + 1))
  else
    echo "ok: $name"
  fi
done
[ "$failures" -eq 0 ]
