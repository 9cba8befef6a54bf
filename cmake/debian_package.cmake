# The Debian package: `cpack -G DEB` in a build configured with ZEMA_DEBIAN_LAYOUT=ON, the
# prefix /usr and the programs in games/ (scripts/make_deb.sh does all three). Its dependencies are worked out by
# dpkg-shlibdeps from the libraries the game links, not listed by hand.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "zemabugs")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "${ZEMA_MAKER_ADDRESS}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "game of breeding bugs by their genes and racing them")
# Lines of at most 80 characters, as dpkg shows them on a terminal.
set(CPACK_PACKAGE_DESCRIPTION
    "Every bug carries a genome of nine genes that fix its colour, its size,
how hard it pushes, how long it can keep going, how fast it may run and how
long it lives. Drag one bug onto another and they have a child. Then race
them, make them run until they drop, or send them after their own rolling
stones.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_RELEASE "1")
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Zema Bugs developers <zemabugs@${ZEMA_MAKER_ADDRESS}>")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${ZEMA_MAKER_LINK}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The game can open its links when a desktop's opener is there; it runs without one.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xdg-utils")
include(CPack)
