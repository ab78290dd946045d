# SPDX-License-Identifier: GPL-3.0-or-later
# The version of the build machine's nlohmann/json package decides, as it would natively.
include(/usr/share/cmake/nlohmann_json/nlohmann_jsonConfigVersion.cmake OPTIONAL RESULT_VARIABLE found)
if(NOT found)
  set(PACKAGE_VERSION_UNSUITABLE TRUE)
endif()
