# SPDX-FileCopyrightText: 2026 The Tintar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a tracked source file differs from what .clang-format makes of it.
execute_process(COMMAND git ls-files -- *.cpp *.h WORKING_DIRECTORY ${SOURCE_DIR}
                OUTPUT_VARIABLE files OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "git ls-files failed")
endif()
string(REPLACE "\n" ";" files "${files}")
execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${files}
                WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "run clang-format -i on the files above")
endif()
