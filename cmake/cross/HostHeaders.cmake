# SPDX-License-Identifier: GPL-3.0-or-later
# A header-only library of the build machine made usable by the cross compiler: its folder of headers
# is copied into a folder of its own in the build tree, which becomes the only include path of an
# imported target. Adding /usr/include itself would put the build machine's C library in front of
# MinGW's.
function(bw_host_header_library target header_folder)
  set(source /usr/include/${header_folder})
  if(NOT IS_DIRECTORY ${source})
    set(${CMAKE_FIND_PACKAGE_NAME}_FOUND FALSE PARENT_SCOPE)
    set(${CMAKE_FIND_PACKAGE_NAME}_NOT_FOUND_MESSAGE "${source} is missing" PARENT_SCOPE)
    return()
  endif()
  set(include ${CMAKE_BINARY_DIR}/host-headers/${CMAKE_FIND_PACKAGE_NAME})
  file(REMOVE_RECURSE ${include})
  file(COPY ${source} DESTINATION ${include})
  if(NOT TARGET ${target})
    add_library(${target} INTERFACE IMPORTED)
    set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${include})
  endif()
endfunction()
