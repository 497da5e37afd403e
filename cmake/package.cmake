# The Debian package (cmake --build build --target package) and the files only it needs: the
# manual page, the AppStream metainfo, the example book and Debian's documentation files.

include(GNUInstallDirs)

set(TILIVAKKA_APPSTREAM_ID "fi.tilivakka.Tilivakka" CACHE STRING
  "The AppStream component id: a reverse domain name")
set(TILIVAKKA_HOMEPAGE "https://tilivakka.fi" CACHE STRING
  "The project's web address; the metainfo's screenshot is docs/main-window.png under it")
set(TILIVAKKA_MAINTAINER
  "Tilivakka maintainers <maintainers@users.noreply.c-seed-475f04ef.example>")
find_program(GZIP_PROGRAM gzip REQUIRED)

# Debian wants manual pages and changelogs compressed, and without a time stamp inside (-n), so
# that the same sources give the same package.
function(tilivakka_gzip source output)
  add_custom_command(OUTPUT ${output}
    COMMAND ${GZIP_PROGRAM} -9 -n -c ${source} > ${output}
    DEPENDS ${source} VERBATIM)
endfunction()

# The program speaks Finnish whatever the locale, and so does its manual page; an English one
# is there for English locales.
set(TILIVAKKA_PACKAGE_FILES)
foreach(page IN ITEMS tilivakka tilivakka.en)
  configure_file(packaging/${page}.1.in ${CMAKE_BINARY_DIR}/packaging/${page}.1 @ONLY)
  tilivakka_gzip(${CMAKE_BINARY_DIR}/packaging/${page}.1
    ${CMAKE_BINARY_DIR}/packaging/${page}.1.gz)
  list(APPEND TILIVAKKA_PACKAGE_FILES ${CMAKE_BINARY_DIR}/packaging/${page}.1.gz)
endforeach()
tilivakka_gzip(${PROJECT_SOURCE_DIR}/packaging/changelog
  ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
list(APPEND TILIVAKKA_PACKAGE_FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
add_custom_target(tilivakka_package_files ALL DEPENDS ${TILIVAKKA_PACKAGE_FILES})

set(TILIVAKKA_METAINFO ${CMAKE_BINARY_DIR}/packaging/${TILIVAKKA_APPSTREAM_ID}.metainfo.xml)
configure_file(packaging/tilivakka.metainfo.xml.in ${TILIVAKKA_METAINFO} @ONLY)

install(FILES ${CMAKE_BINARY_DIR}/packaging/tilivakka.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_BINARY_DIR}/packaging/tilivakka.en.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/en/man1 RENAME tilivakka.1.gz)
install(FILES ${TILIVAKKA_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES examples/malliyhdistys.tvk DESTINATION ${CMAKE_INSTALL_DATADIR}/tilivakka)
install(FILES packaging/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tilivakka)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tilivakka)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${TILIVAKKA_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "bookkeeping for small Finnish associations")
set(CPACK_PACKAGE_DESCRIPTION
  "Tilivakka keeps the books of a small association: one file holds one fiscal
period with the chart of accounts, its opening balances and the receipts. It
checks the opening balances, posts the receipts, calculates the balances and
the period's result, prints the reports or writes them as PDF and CSV files,
and starts the next period. The program speaks Finnish.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TILIVAKKA_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TILIVAKKA_HOMEPAGE})
# The libraries come from the binaries; the fonts and Qt's Finnish dialogs are loaded by name at
# run time, so no binary tells of them. The reports and dialogs draw in Liberation; the menus
# take the desktop's sans-serif, which with Liberation alone would be Liberation Mono.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, fonts-dejavu-core, qt6-translations-l10n")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
