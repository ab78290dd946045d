# SPDX-License-Identifier: GPL-3.0-or-later
# nlohmann/json for the cross build (see HostHeaders.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/HostHeaders.cmake)
bw_host_header_library(nlohmann_json::nlohmann_json nlohmann)
