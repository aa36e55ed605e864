# The Debian package of the program (scripts/package): what `cmake --install` puts in place,
# under /usr, with the dependencies dpkg-shlibdeps reads from the linked libraries.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME numora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The Numora developers <numora@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "Numora trains mental calculation: addition, subtraction, mixed addition and subtraction \
and multiplication of two to six operands. Every answer is timed to the millisecond and \
judged exactly; the results come as a coloured table and an HTML report. A test can also be \
printed as a worksheet with its answer key.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PROJECT_HOMEPAGE_URL})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Plugins Qt loads at run time are not seen by dpkg-shlibdeps: the SQLite driver of the practice
# history. Qt SVG draws every icon and is linked, but stays named as the package of those pictures.
set(numora_plugin_packages libqt6svg6)
if(TARGET Qt6::Sql)
    list(APPEND numora_plugin_packages libqt6sql6-sqlite)
endif()
# Qt's own texts (the file dialog, standard buttons, key names) in the language chosen.
list(APPEND numora_plugin_packages qt6-translations-l10n)
list(JOIN numora_plugin_packages ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
# A school's class server is reached through Qt's PostgreSQL driver; a home user needs none.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS libqt6sql6-psql)
# Files the program wrote into its own folder when root ran it go with the package.
configure_file(${PROJECT_SOURCE_DIR}/resources/debian/postrm.in
               ${PROJECT_BINARY_DIR}/debian/postrm @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_BINARY_DIR}/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
