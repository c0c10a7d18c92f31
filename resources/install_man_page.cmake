# SPDX-FileCopyrightText: 2026 The Tintar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Run by the install (resources/CMakeLists.txt sets its inputs): the man page with the paths
# of this install, compressed as Debian wants it, without a time stamp.
foreach(dir BINDIR LIBEXECDIR DATADIR MANDIR)
  if(IS_ABSOLUTE "${TINTAR_${dir}}")
    set(CMAKE_INSTALL_FULL_${dir} "${TINTAR_${dir}}")
  else()
    set(CMAKE_INSTALL_FULL_${dir} "${CMAKE_INSTALL_PREFIX}/${TINTAR_${dir}}")
  endif()
endforeach()
set(plugins "")
if(TINTAR_SHM_PLUGIN)
  string(APPEND plugins ".TP\n.I ${CMAKE_INSTALL_FULL_LIBEXECDIR}/tintar/"
         "wayland\\-graphics\\-integration\\-client/tintar\\-shm.so\n"
         "a Qt plugin: the buffer integration with which Qt draws that title bar without EGL\n")
endif()
if(TINTAR_TITLE_BAR_PLUGIN)
  set(plugins ".TP\n.I ${CMAKE_INSTALL_FULL_LIBEXECDIR}/tintar/"
              "wayland\\-decoration\\-client/tintar\\-title\\-bar.so\n"
              "a Qt plugin: the title bar on Wayland compositors that draw none\n${plugins}")
endif()
string(REPLACE ";" "" TINTAR_MAN_PLUGINS "${plugins}")
file(READ "${TINTAR_MAN_IN}" page)
string(CONFIGURE "${page}" page @ONLY)
file(WRITE "${TINTAR_MAN_OUT}" "${page}")
execute_process(COMMAND "${GZIP}" -9nc "${TINTAR_MAN_OUT}" OUTPUT_FILE "${TINTAR_MAN_OUT}.gz"
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip could not compress the man page: ${status}")
endif()
file(INSTALL DESTINATION "${CMAKE_INSTALL_FULL_MANDIR}/man1" TYPE FILE
     FILES "${TINTAR_MAN_OUT}.gz")
