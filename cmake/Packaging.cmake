# SPDX-License-Identifier: GPL-3.0-or-later
# Packages made by CPack from the install rules. On Linux: a Debian package whose dependencies
# dpkg-shlibdeps works out from the installed programs (it needs dpkg-dev and file). Elsewhere: a zip.
set(BW_PACKAGE_MAINTAINER "Brindlewick developers <maintainers@brindlewick.invalid>"
  CACHE STRING "Maintainer named in the packages, as \"Name <address>\"")

set(CPACK_PACKAGE_NAME brindlewick)
set(CPACK_PACKAGE_VENDOR Brindlewick)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${BW_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# Debian shows the long description as written: lines of at most 80 columns.
set(CPACK_PACKAGE_DESCRIPTION
  "Brindlewick edits the strategic campaign layer of the war game Close Combat 4:
the map tiles, their hotspots, the arrows between maps and the connection
matrix kept in the game's executable, and the victory locations and briefings
of each battle map file. It checks that the links between maps agree before
anything is saved, and writes the tables back into the executable or into a
small patch file (.bwp) that brindlewick-cli compares with and applies to a
standard copy of the game.")
set(CPACK_STRIP_FILES ON)

if(UNIX AND NOT APPLE)
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${BW_PACKAGE_MAINTAINER}")
  # "games" would need the programs in /usr/games; an editor of game data is a utility.
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # A statically linked brindlewick-cli contains parts of the C library and the GCC runtime: Debian
  # names their sources in the package's Built-Using field, which packaging/linux/built-using.cmake
  # adds, from the libraries the compiler links (here) and the packages dpkg says hold them (then).
  get_target_property(cli_link_options brindlewick-cli LINK_OPTIONS)
  if("-static" IN_LIST cli_link_options)
    set(CPACK_BW_STATIC_LIBRARIES)
    foreach(library libc.a libstdc++.a libgcc.a libgcc_eh.a)
      execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${library}
        OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
      if(IS_ABSOLUTE "${path}" AND EXISTS "${path}")
        file(REAL_PATH ${path} path)
        list(APPEND CPACK_BW_STATIC_LIBRARIES ${path})
      endif()
    endforeach()
    set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/linux/built-using.cmake)
  endif()
elseif(WIN32)
  # An installer made with Debian's nsis, Brindlewick-VERSION-win64-setup.exe, and the same programs
  # and documents as Brindlewick-VERSION-win64-portable.zip (the names: packaging/windows/CPackNames.cmake).
  set(CPACK_GENERATOR NSIS ZIP)
  set(CPACK_PACKAGE_FILE_NAME Brindlewick-${PROJECT_VERSION}-win64)
  set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/packaging/windows/CPackNames.cmake)
  set(CPACK_PACKAGE_INSTALL_DIRECTORY Brindlewick)
  set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Brindlewick)
  set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
  # A 64-bit installer: the programs are 64-bit, and so need not a 32-bit Windows layer (WoW64) to
  # install them.
  set(CPACK_NSIS_DEFINES "Target amd64-unicode")
  set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
  set(CPACK_NSIS_PACKAGE_NAME Brindlewick)
  set(CPACK_NSIS_DISPLAY_NAME "Brindlewick ${PROJECT_VERSION}")
  if(BW_WINDOWS_ICON)
    set(CPACK_NSIS_MUI_ICON ${BW_WINDOWS_ICON})
    set(CPACK_NSIS_MUI_UNIICON ${BW_WINDOWS_ICON})
  endif()
  set(CPACK_NSIS_INSTALLED_ICON_NAME brindlewick.exe)
  set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
  set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
  # The Start menu entry; the programs are in the install folder itself.
  set(CPACK_PACKAGE_EXECUTABLES brindlewick Brindlewick)
  set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
  # The .bwp file type, registered and taken away again.
  set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS "!include '${PROJECT_SOURCE_DIR}/packaging/windows/register-file-type.nsh'")
  set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS "!include '${PROJECT_SOURCE_DIR}/packaging/windows/unregister.nsh'")
else()
  set(CPACK_GENERATOR ZIP)
endif()

include(CPack)
