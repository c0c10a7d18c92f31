# SPDX-FileCopyrightText: 2027 The Tintar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Run by CPack on the package's files before it packs them: what Debian's own tools do to a
# package's files and CPack does not.
set(staged "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
if(NOT IS_DIRECTORY "${staged}/bin")
  message(FATAL_ERROR "no staged files in ${staged}")
endif()

# The compiler's and the C library's version notes: stripping leaves them.
file(GLOB_RECURSE files LIST_DIRECTORIES false "${staged}/*")
foreach(file IN LISTS files)
  file(READ "${file}" magic LIMIT 4 HEX)
  if(magic STREQUAL "7f454c46")
    execute_process(COMMAND "${CPACK_TINTAR_OBJCOPY}" --remove-section=.comment "${file}"
                    RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "${CPACK_TINTAR_OBJCOPY} could not clean ${file}")
    endif()
  endif()
endforeach()

file(MAKE_DIRECTORY "${staged}/share/lintian/overrides")
configure_file("${CPACK_TINTAR_LINTIAN_OVERRIDES}" "${staged}/share/lintian/overrides/tintar"
               COPYONLY)
