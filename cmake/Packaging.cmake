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
else()
  set(CPACK_GENERATOR ZIP)
endif()

include(CPack)
