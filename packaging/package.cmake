# cpack -G DEB (scripts/package): one Debian package of everything cmake --install puts in place,
# under /usr; library dependencies found by dpkg-shlibdeps, the rest named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vedom)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Разработчики программы «Ведомость» <vedom@users.noreply.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
# The desktop entry's Exec is made at install time from the prefix: it must be /usr, not the
# staging folder.
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Not linked, but the program needs them: Qt's Russian texts, the window and grid fonts, the
# Russian hyphenation patterns, the SQLite driver plugin the export journal opens, and Qt's SVG
# icon engine, which draws the engine windows' pictures. The grid reads a table inside Qt's
# widgets library through its private header, whose layout only the same Qt release keeps.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-translations-l10n, fonts-liberation2, hyphen-ru, libqt6sql6-sqlite, libqt6svg6, qt6-base-abi (= ${Qt6Widgets_VERSION})")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "платёжная ведомость на выплату заработной платы для банка")
# CPack puts the summary first; this is the long description after it. Lintian compares the two
# first lines by their Latin letters and digits only, so the first names the program's command.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Программой «Ведомость» (команда vedom) работодатель готовит список выплат
заработной платы для отделения банка: проверяет суммы, считает контрольные
суммы, сохраняет список в формате обмена банка с файлом контрольных сумм,
выгружает их на сменный носитель, запускает программу подписи и печатает
список по шаблонам отчётов.")
include(CPack)
