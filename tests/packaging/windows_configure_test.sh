#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Usage: windows_configure_test.sh CMAKE SOURCE_DIR WORK_DIR
# A Windows build configures without what only the packages need: with rsvg-convert and icotool not
# to be found the programs get no icon, and with a Qt that scripts/build-windows-qt did not make (one
# without its licence texts and source package) the packages get neither Qt's licence texts nor
# SOURCE.txt; each time a message says what was left out. With all of it there, the cross build's
# packaging is made whole. Each case configures the tree with the MinGW-w64 toolchain and looks at
# what the configure wrote. Skipped (77) without MinGW-w64; the cases with the window also need a static Qt
# for Windows in the cache that scripts/build-windows-qt fills, and are left out without one.
set -uo pipefail
cmake=$1
source=$2
work=$3
rm -rf "$work" && mkdir -p "$work"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

command -v x86_64-w64-mingw32-g++-posix >/dev/null || { echo "skipped: no MinGW-w64 compiler"; exit 77; }

qt=
for root in "${BW_QT_CACHE:-}" /var/cache/brindlewick "${XDG_CACHE_HOME:-${HOME:-/nonexistent}/.cache}/brindlewick"; do
  [ -n "$root" ] || continue
  for candidate in "$root"/qt6-base-*-win64-static-*; do
    [ -f "$candidate/.complete" ] && [ -f "$candidate/source-package" ] && { qt=$candidate; break 2; }
  done
done

# A Qt as Qt's installer or vcpkg gives it: the same libraries, no licence texts or source package.
stripped_qt="$work/stripped-qt"
if [ -n "$qt" ]; then
  mkdir -p "$stripped_qt"
  for entry in "$qt"/*; do
    case ${entry##*/} in
      licenses | source-package) ;;
      *) ln -s "$entry" "$stripped_qt/" ;;
    esac
  done
fi

# Every program of PATH but rsvg-convert and icotool; the system's folders are then kept out of the
# search, where CMake would find them too.
no_tools="$work/no-tools-bin"
mkdir -p "$no_tools"
IFS=: read -ra path_dirs <<<"$PATH"
for dir in "${path_dirs[@]}"; do
  for program in "$dir"/*; do
    name=${program##*/}
    case $name in rsvg-convert | icotool) continue ;; esac
    [ -x "$program" ] && [ ! -e "$no_tools/$name" ] && ln -s "$program" "$no_tools/$name"
  done
done

# name | window | Qt (full, stripped) | tools (yes, no) | text the configure must print ("" : none of
# the left-out messages) | icon | SOURCE.txt | Qt's licence texts
left_out='without their icon|leave out Qt'
cases=(
  "cli-without-tools|OFF|full|no|without their icon|no|yes|no"
  "cli-with-tools|OFF|full|yes||yes|yes|no"
  "window-with-installer-qt|ON|stripped|yes|leave out Qt's licence texts|yes|no|no"
  "window-with-installer-qt-without-tools|ON|stripped|no|without their icon|no|no|no"
  "window-cross-build|ON|full|yes||yes|yes|yes"
)
for c in "${cases[@]}"; do
  IFS='|' read -r name window qt_kind tools expected icon source_txt qt_licences <<<"$c"
  if [ "$window" = ON ] && [ -z "$qt" ]; then
    echo "left out: $name (no static Qt for Windows in the cache)"
    continue
  fi
  build="$work/$name"
  args=(-S "$source" -B "$build" --toolchain "$source/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release
    -DBUILD_TESTING=OFF -DBW_BUILD_GUI="$window")
  if [ "$window" = ON ]; then
    if [ "$qt_kind" = full ]; then args+=(-DBW_WINDOWS_QT="$qt"); else args+=(-DBW_WINDOWS_QT="$stripped_qt"); fi
  fi
  run_path=$PATH
  if [ "$tools" = no ]; then
    run_path=$no_tools
    args+=("-DCMAKE_IGNORE_PATH=$(printf '%s;' "${path_dirs[@]}" /usr/bin /bin /usr/local/bin /usr/sbin /sbin)")
  fi
  if ! PATH=$run_path "$cmake" "${args[@]}" >"$build.log" 2>&1; then
    fail "$name: the configure failed: $(grep -A4 'CMake Error' "$build.log" | head -8)"
    continue
  fi
  case_failures=$failures
  if [ -n "$expected" ]; then
    grep -q "$expected" "$build.log" || fail "$name: the configure did not say '$expected'"
  elif grep -E -q "$left_out" "$build.log"; then
    fail "$name: the configure says something was left out: $(grep -E "$left_out" "$build.log")"
  fi
  rc="$build/packaging/windows/brindlewick-cli.rc"
  has_icon=no
  grep -q ' ICON ' "$rc" 2>/dev/null && has_icon=yes
  [ "$has_icon" = "$icon" ] || fail "$name: an icon in brindlewick-cli.rc: $has_icon, expected $icon"
  has_icon=no
  grep -q 'CPACK_NSIS_MUI_ICON' "$build/CPackConfig.cmake" 2>/dev/null && has_icon=yes
  [ "$has_icon" = "$icon" ] || fail "$name: an icon for the installer: $has_icon, expected $icon"
  install_rules="$build/packaging/windows/cmake_install.cmake"
  has_source=no
  grep -q 'SOURCE.txt' "$install_rules" && has_source=yes
  [ "$has_source" = "$source_txt" ] || fail "$name: SOURCE.txt installed: $has_source, expected $source_txt"
  has_licences=no
  grep -q 'licenses/Qt' "$install_rules" && has_licences=yes
  [ "$has_licences" = "$qt_licences" ] || fail "$name: Qt's licence texts installed: $has_licences, expected $qt_licences"
  [ "$failures" -eq "$case_failures" ] && echo "ok: $name"
done
[ "$failures" -eq 0 ]
