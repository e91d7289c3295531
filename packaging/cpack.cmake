# The Debian package: `cpack -G DEB` in the build folder gives vestrel_<version>_<arch>.deb, installed
# with `apt install ./vestrel_*.deb`.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vestrel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Vestrel")
set(CPACK_PACKAGE_CONTACT "Vestrel <suporte@vestrel.invalid>" CACHE STRING "Maintainer of the Debian package")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Lista, visualiza e imprime os documentos de venda do Norvo")
set(CPACK_PACKAGE_DESCRIPTION "Vestrel fica aberto ao lado do Norvo e trabalha direto no banco Firebird dele: \
lista e pesquisa os documentos de venda, visualiza e imprime cada um pelo modelo escolhido, imprime \
sozinho os documentos novos e reúne documentos marcados em índices.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the binary links (Qt, Zint, the C++ runtime) come from dpkg-shlibdeps. What it cannot
# see: the Firebird client, loaded at run time; the fonts the templates are laid out for; the platform
# plugins Qt loads to open a window (on Debian they ship with libqt6gui6, which the linker finds).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libfbclient2, fonts-liberation2")
# Qt's own dialogs in Portuguese; the embedded engine opens a database file without a server.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "firebird3.0-server-core, cups")
set(CPACK_STRIP_FILES ON)
# Only what `cmake --install` puts in place: the build tree's tests and tools have no install rules.
include(CPack)
