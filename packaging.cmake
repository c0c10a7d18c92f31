# SPDX-FileCopyrightText: 2026 The Tintar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# A Debian package: cpack -G DEB in the build folder.
set(CPACK_PACKAGE_NAME tintar)
set(CPACK_PACKAGE_VENDOR "The Tintar developers")
set(CPACK_PACKAGE_CONTACT "${TINTAR_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "Tintar composes a colour from red, green and blue with three sliders and\n\
shows it as six hexadecimal digits or as one packed decimal number, snaps\n\
it to the web-safe palette on request and moves it through the clipboard.\n\
Its interface is German.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
if(TINTAR_HOMEPAGE)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TINTAR_HOMEPAGE}")
endif()
# Dependencies come from the binaries, not from a hand-written list.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# The package's files as Debian's tools would leave them, and lintian's overrides.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/resources/deb_staging.cmake)
set(CPACK_TINTAR_OBJCOPY ${CMAKE_OBJCOPY})
set(CPACK_TINTAR_LINTIAN_OVERRIDES ${CMAKE_CURRENT_LIST_DIR}/resources/lintian-overrides)
include(CPack)
