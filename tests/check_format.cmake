# SPDX-FileCopyrightText: 2026 The Tintar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a C++ source of the tree differs from what .clang-format makes of it. Walks
# the folders rather than asking git, so that any copy of the tree can be checked; build
# folders and hidden ones are not sources.
if(NOT CLANG_FORMAT)
  message(STATUS "clang-format-14 is not installed: format not checked")
  return()
endif()
file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.cpp ${SOURCE_DIR}/*.h)
list(FILTER files EXCLUDE REGEX "^(build[^/]*|[^/]*/CMakeFiles)/|(^|/)\\.")
if(NOT files)
  message(FATAL_ERROR "no sources found under ${SOURCE_DIR}")
endif()
execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${files}
                WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "run ${CLANG_FORMAT} -i on the files above")
endif()
