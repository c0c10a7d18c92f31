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
include(CPack)
