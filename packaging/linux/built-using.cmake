# SPDX-License-Identifier: GPL-3.0-or-later
# Run by cpack once it has made the Debian package (CPACK_POST_BUILD_SCRIPTS): adds the Built-Using
# field, which CPack cannot write, naming the source packages, at the versions installed here, of the
# static libraries brindlewick-cli is linked with (CPACK_BW_STATIC_LIBRARIES), as dpkg knows them.
set(sources)
foreach(library IN LISTS CPACK_BW_STATIC_LIBRARIES)
  execute_process(COMMAND dpkg-query --search ${library} OUTPUT_VARIABLE owner RESULT_VARIABLE failed
    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(failed)
    message(FATAL_ERROR "No installed package holds ${library}, which brindlewick-cli is linked with: the "
      "package's Built-Using field cannot name it")
  endif()
  # "libc6-dev:amd64: /usr/lib/x86_64-linux-gnu/libc.a"
  string(REGEX REPLACE "^([^:, ]+).*" "\\1" owner "${owner}")
  execute_process(COMMAND dpkg-query --show "--showformat=\${source:Package} (= \${source:Version})" ${owner}
    OUTPUT_VARIABLE source RESULT_VARIABLE failed)
  if(failed OR NOT source)
    message(FATAL_ERROR "dpkg-query could not give the source package of ${owner}")
  endif()
  list(APPEND sources "${source}")
endforeach()
list(REMOVE_DUPLICATES sources)
list(SORT sources)
list(JOIN sources ", " built_using)

foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  set(tree ${deb}.contents)
  file(REMOVE_RECURSE ${tree})
  execute_process(COMMAND dpkg-deb --raw-extract ${deb} ${tree} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "dpkg-deb could not unpack ${deb}")
  endif()
  file(READ ${tree}/DEBIAN/control control)
  string(REPLACE "\nDescription: " "\nBuilt-Using: ${built_using}\nDescription: " control "${control}")
  file(WRITE ${tree}/DEBIAN/control "${control}")
  execute_process(COMMAND dpkg-deb --root-owner-group -Zgzip --build ${tree} ${deb} OUTPUT_QUIET RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "dpkg-deb could not pack ${deb} again")
  endif()
  file(REMOVE_RECURSE ${tree})
  message(STATUS "Built-Using: ${built_using}")
endforeach()
