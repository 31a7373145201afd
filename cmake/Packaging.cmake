# What is installed (Quellor and quellor-cli, Quellor's menu entry, icon and
# metainfo, device rules, the data folders, the manual), and the Debian
# package built from it by CPack (scripts/package.sh). Each transmitter
# programmer is installed with its menu entry by add_tx_program().
include(GNUInstallDirs)
set(pkg ${PROJECT_SOURCE_DIR}/packaging)

# The programs in bin find the data installed with them in ../share/quellor
# (suite::installedDataFolder), so an install under any prefix works.
set(QUELLOR_INSTALL_DATADIR share/quellor)
if(NOT CMAKE_INSTALL_BINDIR STREQUAL "bin")
  message(WARNING "CMAKE_INSTALL_BINDIR is ${CMAKE_INSTALL_BINDIR}: the installed programs look for their data in "
                  "../share/quellor beside it, not in ${QUELLOR_INSTALL_DATADIR} of the prefix")
endif()

install(TARGETS Quellor quellor-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${pkg}/ru.ostrivo.Quellor.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${pkg}/icons/ru.ostrivo.Quellor.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${pkg}/ru.ostrivo.Quellor.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Where the programs look for the maker's factory images and transmitter
# templates once installed (see suite::installedDataFolder); the package ships
# only a note in each, an administrator puts the files there.
install(FILES ${pkg}/data/firmware-README.txt DESTINATION ${QUELLOR_INSTALL_DATADIR}/firmware RENAME README.txt)
install(FILES ${pkg}/data/templates-README.txt DESTINATION ${QUELLOR_INSTALL_DATADIR}/templates RENAME README.txt)

# The manual with its pictures, readable without starting a program.
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/quellor)
install(FILES ${PROJECT_SOURCE_DIR}/configurator/data/help/quellor.html DESTINATION ${doc_dir}/html)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/configurator/data/help/images DESTINATION ${doc_dir}/html
        OPTIONAL FILES_MATCHING PATTERN "*.png")

# Device rules (every packaging/udev/*.rules: ports, programmer boxes, USB
# programming cables) and the ppdev driver at boot, in the system's folders below
# the prefix (/usr/lib for the package).
file(GLOB udev_rules CONFIGURE_DEPENDS ${pkg}/udev/*.rules)
install(FILES ${udev_rules} DESTINATION lib/udev/rules.d)
install(FILES ${pkg}/data/modules-load-quellor.conf DESTINATION lib/modules-load.d RENAME quellor.conf)

# ---- The Debian package --------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quellor)
set(CPACK_PACKAGE_VENDOR Ostrivo)
set(CPACK_PACKAGE_CONTACT "Ostrivo")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configurator and programmers of security and fire-alarm devices")
set(CPACK_PACKAGE_DESCRIPTION
    "Quellor configures and programs control panels, extension modules and valve units through an\n"
    "in-system programming cable on the parallel port, and quellor-cli does the same from scripts. The\n"
    "twelve transmitter programmers write radio transmitters through a programmer box on a serial\n"
    "port. All texts are Russian.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGE_HOMEPAGE_URL "http://www.ostrivo.ru")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The shared libraries the programs link (the Qt 6 runtime, not its -dev
# packages) come from dpkg-shlibdeps; these are loaded at run time: SVG
# pictures and icons, the report's font.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6, fonts-liberation2, fonts-dejavu-core")
# Qt's own dialogs in Russian; opening the manual in a browser.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${pkg}/debian/postinst ${pkg}/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_INSTALL_DIRECTORY quellor)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)

# The package, unpacked into a temporary root, with its entries validated and
# its programs run from there. Not in the sanitizer build: it checks what is
# shipped.
if(QUELLOR_BUILD_TESTS AND NOT QUELLOR_SANITIZE)
  add_test(NAME package COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/check-package.sh ${PROJECT_BINARY_DIR})
  set_tests_properties(package PROPERTIES TIMEOUT 900)
endif()
