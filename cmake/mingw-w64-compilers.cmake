# SPDX-License-Identifier: GPL-3.0-or-later
# Debian's MinGW-w64 compilers for 64-bit Windows (the -posix thread model, which GoogleTest and Qt
# need) and where their libraries and headers are found. Shared by the project's cross build
# (mingw-w64-x86_64.cmake) and by the build of the static Qt it links (scripts/build-windows-qt).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(BW_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${BW_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${BW_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${BW_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${BW_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
