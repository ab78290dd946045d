# SPDX-License-Identifier: GPL-3.0-or-later
# CLI11 for the cross build (see HostHeaders.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/HostHeaders.cmake)
bw_host_header_library(CLI11::CLI11 CLI)
