# The desktop integration, manual pages and documentation of the installed
# program, and its Debian package (cpack -G DEB, see scripts/package.sh).
set(_pkg ${CMAKE_SOURCE_DIR}/packaging)
set(_out ${CMAKE_BINARY_DIR}/packaging)

install(FILES ${_pkg}/de.trevisto.wbq.desktop DESTINATION share/applications)
install(FILES ${_pkg}/de.trevisto.wbq.metainfo.xml DESTINATION share/metainfo)
install(FILES ${_pkg}/trevisto-mime.xml DESTINATION share/mime/packages RENAME trevisto.xml)
# the program's icon, and the same for its data files
foreach(_size 16 32 48 64 128 256)
    install(FILES ${_pkg}/icons/trevisto-${_size}.png
            DESTINATION share/icons/hicolor/${_size}x${_size}/apps RENAME trevisto.png)
    install(FILES ${_pkg}/icons/trevisto-${_size}.png
            DESTINATION share/icons/hicolor/${_size}x${_size}/mimetypes
            RENAME application-x-wbq.png)
endforeach()
install(FILES ${_pkg}/icons/trevisto.svg DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${_pkg}/icons/trevisto.svg DESTINATION share/icons/hicolor/scalable/mimetypes
        RENAME application-x-wbq.svg)
install(FILES ${_pkg}/bash-completion/wbq-cli DESTINATION share/bash-completion/completions)

# manual pages and the changelog compressed as Debian has them (no name, no time)
configure_file(${_pkg}/debian/changelog.in ${_out}/changelog @ONLY)
set(_compressed)
foreach(_file man/wbq.1 man/wbq-cli.1 changelog)
    get_filename_component(_name ${_file} NAME)
    if(_file STREQUAL "changelog")
        set(_source ${_out}/changelog)
    else()
        set(_source ${_pkg}/${_file})
    endif()
    add_custom_command(OUTPUT ${_out}/${_name}.gz
        COMMAND sh -c "gzip -9nc \"$0\" > \"$1\"" ${_source} ${_out}/${_name}.gz
        DEPENDS ${_source} VERBATIM)
    list(APPEND _compressed ${_out}/${_name}.gz)
endforeach()
add_custom_target(wbq_package_files ALL DEPENDS ${_compressed})
install(FILES ${_out}/wbq.1.gz ${_out}/wbq-cli.1.gz DESTINATION share/man/man1)
install(FILES ${_pkg}/debian/copyright ${_out}/changelog.gz DESTINATION share/doc/trevisto)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME trevisto)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Trevisto-Entwickler")
set(CPACK_PACKAGE_CONTACT "Trevisto-Entwickler <entwickler@trevisto.de>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://trevisto.de/")
# the libraries the programs and modules link, from dpkg-shlibdeps; what Qt
# loads at run time besides: the window system plugins, the German texts of
# its dialogs, a font
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS /usr/${WBQ_INSTALL_MODULEDIR})
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-image-formats-plugins, qt6-translations-l10n, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "household accounts (Haushaltsbuch) for one user")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Trevisto keeps a household's bank accounts, kinds of income and expense,
groups, booked vouchers, standing orders and budgets in one data file. It
books, lists, searches and evaluates them (budgets, history, charts,
calendar), imports bank statements (CSV, CAMT, MT940), exports, prints and
makes backup copies. The user interface is German; wbq-cli does the same
from the command line.
.
Trevisto führt die Konten, Belegarten, Beleggruppen, gebuchten Belege,
Daueraufträge und Budgets eines Haushalts in einer Datei. Es bucht, listet,
sucht und wertet aus (Budget, Verlauf, Grafik, Kalender), importiert
Kontoauszüge (CSV, CAMT, MT940), exportiert, druckt und legt
Sicherungskopien an; wbq-cli tut dasselbe auf der Kommandozeile.")
include(CPack)
