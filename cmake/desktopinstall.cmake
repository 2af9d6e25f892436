# Installing like a desktop program, in the FHS layout under the prefix:
#   bin/quorvex-summit                           the program
#   libexec/quorvex-summit/quorvex-restart       the restart program of the software update
#   lib/quorvex-summit/modules/*.so              the command's modules, loaded on first use
#   share/quorvex-summit/                        the installation data (read-only; each user's
#                                                own folder is filled from it)
#   share/applications/<id>.desktop              the desktop menu's entry
#   share/icons/hicolor/<size>/apps/<id>.png     the icons, drawn from dist/<id>.svg
#   share/metainfo/<id>.metainfo.xml             the software centres' description
#   share/man/man1/quorvex-summit.1.gz           the manual page
#   share/bash-completion/completions/quorvex-summit   bash completion (loaded on demand)
#   share/doc/quorvex-summit/                    copyright and change log
# and the Debian package of that tree (cpack -G DEB, see scripts/package).
include(GNUInstallDirs)

set(QS_APP_ID com.quorvex.Summit)
set(QS_DIST_DIR ${PROJECT_SOURCE_DIR}/dist)
set(QS_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/quorvex-summit)
set(QS_INSTALL_LIBEXECDIR ${CMAKE_INSTALL_LIBEXECDIR}/quorvex-summit)
# The command's modules (platform/modules.h): a private folder of the package, as Debian
# keeps a program's own plug-ins (/usr/lib/<package>), whatever the library folder's name.
# One level down: CPack gives a package with shared objects right under lib/<folder> ldconfig
# maintainer scripts, which modules outside the linker's path have no use for.
set(QS_INSTALL_MODULEDIR lib/quorvex-summit/modules)
file(RELATIVE_PATH QS_MODULES_FROM_BINDIR ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${QS_INSTALL_MODULEDIR})
# Where an installed executable finds the installation data, relative to its own folder.
file(RELATIVE_PATH QS_DATA_FROM_BINDIR ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_DATADIR}/quorvex-summit)

install(DIRECTORY data/ DESTINATION ${QS_INSTALL_DATADIR} PATTERN "*.md" EXCLUDE)

# ---- generated files: the icons in every size the menus ask for, the compressed manual page
find_program(QS_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(QS_GZIP gzip REQUIRED)
set(QS_ICON_SVG ${QS_DIST_DIR}/${QS_APP_ID}.svg)
set(desktop_outputs)
foreach(size 16 22 24 32 48 64 128 256)
  set(dir ${CMAKE_BINARY_DIR}/icons/${size}x${size})
  add_custom_command(OUTPUT ${dir}/${QS_APP_ID}.png
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${QS_RSVG_CONVERT} --width=${size} --height=${size} --format=png
            --output=${dir}/${QS_APP_ID}.png ${QS_ICON_SVG}
    DEPENDS ${QS_ICON_SVG}
    COMMENT "Drawing the ${size}x${size} icon" VERBATIM)
  list(APPEND desktop_outputs ${dir}/${QS_APP_ID}.png)
  install(FILES ${dir}/${QS_APP_ID}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# gzip -n: no name and no date in the header, so the same page gives the same bytes.
set(QS_MAN_PAGE ${CMAKE_BINARY_DIR}/man/quorvex-summit.1.gz)
set(QS_CHANGELOG ${CMAKE_BINARY_DIR}/doc/changelog.gz)
add_custom_command(OUTPUT ${QS_MAN_PAGE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
  COMMAND sh -c "\"$0\" -n -9 -c \"$1\" > \"$2\"" ${QS_GZIP} ${QS_DIST_DIR}/quorvex-summit.1
          ${QS_MAN_PAGE}
  DEPENDS ${QS_DIST_DIR}/quorvex-summit.1
  COMMENT "Compressing the manual page" VERBATIM)
add_custom_command(OUTPUT ${QS_CHANGELOG}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/doc
  COMMAND sh -c "\"$0\" -n -9 -c \"$1\" > \"$2\"" ${QS_GZIP} ${QS_DIST_DIR}/changelog
          ${QS_CHANGELOG}
  DEPENDS ${QS_DIST_DIR}/changelog
  COMMENT "Compressing the change log" VERBATIM)
list(APPEND desktop_outputs ${QS_MAN_PAGE} ${QS_CHANGELOG})
add_custom_target(desktop_files ALL DEPENDS ${desktop_outputs})

install(FILES ${QS_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${QS_DIST_DIR}/${QS_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${QS_DIST_DIR}/${QS_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${QS_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# bash-completion loads completions/<command> the first time the command is completed.
install(FILES ${QS_DIST_DIR}/quorvex-summit.bash-completion
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
        RENAME quorvex-summit)
install(FILES ${QS_DIST_DIR}/copyright ${QS_CHANGELOG}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quorvex-summit)

# ---- the Debian package
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvex-summit)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Quorvex")
set(CPACK_PACKAGE_CONTACT "Quorvex Summit developers <summit@quorvex.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "submit web sites to search engines and follow their ranking")
set(CPACK_PACKAGE_DESCRIPTION
    "Quorvex Summit keeps your domains (web sites) and, under each, one project
per page with its title, description, keywords, category and contact data.
It submits a queue of projects to every due search engine, FFA page and link
network of its engine database and reports each answer; a scheduler submits
projects on their dates. It also checks the ranking of pages for their
keywords, edits meta tags, builds doorway pages and imports whole sites as
projects.
.
Every command of the desktop program also runs in a terminal. Each user's
data lives in their own folder, ~/.local/share/quorvex-summit.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.quorvex.com/summit/")
# Depends: the libraries the executables link, found by dpkg-shlibdeps (the Qt WebEngine
# library's entry brings its helper process, which the doorway preview starts).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Recommends: Qt's translations, which put Qt's own dialogs and buttons (file dialog, Cancel,
# a text field's menu) in the language of the window's table; without them those stay in
# English and the program works as well.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The package's files go only under /usr; every per-user file is made by the program itself,
# and the icon and menu caches are refreshed by the triggers of their own packages: no
# maintainer script is needed.
include(CPack)
