# Installing and packaging: the install tree (GNUInstallDirs), the freedesktop files that
# make Larviks a desktop program on Linux, the Debian package (CPack) and, on Windows,
# the executable's resources.
include(GNUInstallDirs)

# Install components, one a Debian package: "series" (larviks-series, cli/, with the
# SQLite extension, db/), "window" (the window and its desktop files), the default of
# every rule that names none, and "postgresql" (the PostgreSQL extension, db/).
# cmake --install --component series|window|postgresql installs one of them.
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME window)

# The reverse-DNS id names the desktop entry, the AppStream component and the icon alike.
set(LARVIKS_APP_ID "org.example.larviks")
set(LARVIKS_EXECUTABLE "larviks")
# The desktop entry's and the AppStream component's menu category.
set(LARVIKS_CATEGORY "Utility")
# The day version ${PROJECT_VERSION} was released: move it with the version in project().
set(LARVIKS_RELEASE_DATE "2026-12-18")
# The program's page (cmake/AboutSettings.cmake) is also the package's home page.
set(LARVIKS_HOMEPAGE "${LARVIKS_PAGE_URL}")
if(NOT LARVIKS_HOMEPAGE MATCHES "/$")
  string(APPEND LARVIKS_HOMEPAGE "/")
endif()

set(LARVIKS_PACKAGING_DIR ${PROJECT_BINARY_DIR}/packaging)
if(TARGET larviks)
  # Wayland shells match the window to its desktop entry by this name.
  target_compile_definitions(larviks PRIVATE LARVIKS_APP_ID="${LARVIKS_APP_ID}")
  install(TARGETS larviks RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # Debian looks for the licence under this name; it reads as well anywhere else. Each
  # component has its own folder, so that the command line alone writes only its own.
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)
  # The window takes no options, so its page is written by hand, not made from --help.
  execute_process(COMMAND date -u -d ${LARVIKS_RELEASE_DATE} +%Y-%m-%d
                  OUTPUT_VARIABLE LARVIKS_MAN_DATE OUTPUT_STRIP_TRAILING_WHITESPACE)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/larviks.1.in ${LARVIKS_PACKAGING_DIR}/larviks.1 @ONLY)
  install(FILES ${LARVIKS_PACKAGING_DIR}/larviks.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

  set(LARVIKS_DESKTOP_FILE ${LARVIKS_PACKAGING_DIR}/${LARVIKS_APP_ID}.desktop)
  set(LARVIKS_METAINFO_FILE ${LARVIKS_PACKAGING_DIR}/${LARVIKS_APP_ID}.metainfo.xml)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/larviks.desktop.in ${LARVIKS_DESKTOP_FILE} @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/larviks.metainfo.xml.in ${LARVIKS_METAINFO_FILE}
                 @ONLY)

  install(FILES ${LARVIKS_DESKTOP_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${LARVIKS_METAINFO_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  # hicolor wants square icons: the drawn family, 64 pixels or more for software centres.
  foreach(size 16 32 48 64 128 256)
    install(FILES ${PROJECT_SOURCE_DIR}/resources/icon-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${LARVIKS_APP_ID}.png)
  endforeach()
endif()

# Nothing links the xcb platform plugin, so shlibdeps cannot see it, and without it the
# program cannot start on X11. It ships with libqt6gui6 on Debian 12 but in
# qt6-qpa-plugins elsewhere: OUT is its package when that is not Qt Gui's own.
function(larviks_xcb_plugin_package out)
  set(${out} "" PARENT_SCOPE)
  find_program(LARVIKS_DPKG_QUERY dpkg-query)
  set(plugin ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS}/platforms/libqxcb.so)
  if(NOT LARVIKS_DPKG_QUERY OR NOT EXISTS ${plugin})
    return()
  endif()
  get_target_property(gui Qt6::Gui LOCATION)
  foreach(file plugin gui)
    execute_process(COMMAND ${LARVIKS_DPKG_QUERY} -S ${${file}}
                    OUTPUT_VARIABLE ${file}_owner ERROR_QUIET)
    string(REGEX REPLACE "[:,].*" "" ${file}_owner "${${file}_owner}")
  endforeach()
  if(plugin_owner AND NOT plugin_owner STREQUAL gui_owner)
    set(${out} "${plugin_owner}" PARENT_SCOPE)
  endif()
endfunction()

# CPack: the Debian packages, one a component: larviks-series on its own (no Qt, no
# fonts), larviks, the window, which depends on it, and the PostgreSQL extension for
# the server it was built against (postgresql-15-larviks).
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/larviks-series
        RENAME copyright COMPONENT series)
set(CPACK_PACKAGE_NAME "larviks")
set(CPACK_PACKAGE_VENDOR "The Larviks developers")
set(CPACK_PACKAGE_CONTACT "The Larviks developers <larviks@example.org>")
set(CPACK_PACKAGE_HOMEPAGE_URL "${LARVIKS_HOMEPAGE}")
# Each package's Description is its own, its first line the synopsis: an empty summary
# keeps CPack from putting one line for all in front of both.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build/")

if(NOT WIN32)
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEB_COMPONENT_INSTALL ON)
  # Each package is a group: its files, and its Debian changelog, which only the
  # package carries (a component that a plain cmake --install leaves out).
  set(CPACK_COMPONENTS_GROUPING ONE_PER_GROUP)
  set(CPACK_COMPONENT_SERIES_GROUP series_package)
  set(CPACK_COMPONENT_SERIES_DEBIAN_GROUP series_package)
  set(CPACK_COMPONENT_WINDOW_GROUP window_package)
  set(CPACK_COMPONENT_WINDOW_DEBIAN_GROUP window_package)
  set(CPACK_COMPONENTS_ALL series series_debian)
  if(TARGET larviks)
    list(APPEND CPACK_COMPONENTS_ALL window window_debian)
  endif()
  if(LARVIKS_POSTGRESQL_EXTENSION)
    set(CPACK_COMPONENT_POSTGRESQL_GROUP postgresql_package)
    set(CPACK_COMPONENT_POSTGRESQL_DEBIAN_GROUP postgresql_package)
    list(APPEND CPACK_COMPONENTS_ALL postgresql postgresql_debian)
  endif()
  set(CPACK_DEBIAN_SERIES_PACKAGE_PACKAGE_NAME "larviks-series")
  set(CPACK_DEBIAN_WINDOW_PACKAGE_PACKAGE_NAME "larviks")
  set(LARVIKS_PG_PACKAGE "postgresql-${LARVIKS_PG_MAJOR}-larviks")
  set(CPACK_DEBIAN_POSTGRESQL_PACKAGE_PACKAGE_NAME "${LARVIKS_PG_PACKAGE}")
  # 1.2-1 was one package holding both programs; the split ones come after it, so that
  # an upgrade takes larviks-series out of it.
  set(CPACK_DEBIAN_PACKAGE_RELEASE 2)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(larviks_deb_version "${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}")
  set(CPACK_DEBIAN_WINDOW_PACKAGE_DESCRIPTION [[
window listing Soviet number-plate series from their first two letters
Larviks is a small Russian-language tool for people who compile databases
and web catalogues of Soviet vehicle number plates. Type the first two
letters of a plate series and it lists at once the 28 state series that
begin with them and the 27 private series that end with them, ready to
copy.
.
This package holds the window, with its desktop entry and icons; the
command line, larviks-series, comes in a package of its own with it.]])
  set(CPACK_DEBIAN_SERIES_PACKAGE_DESCRIPTION [[
Soviet number-plate series of many letter pairs, for databases
larviks-series, the command line of Larviks, writes the 28 state series and
the 27 private series of Soviet vehicle number plates for many letter pairs
at once, as the Larviks window lists them: from its arguments, from a file,
or for all 1,024 pairs, for people who compile plate databases.
.
Pairs are checked and every rejected line is reported with the reason. The
output is the window's lists, one series a line, CSV, TSV, JSON Lines or SQL
that SQLite and PostgreSQL load, in UTF-8 or Windows-1251. Messages and help
are in Russian under a Russian locale. This package holds the program, its
manual page, its bash completion and its translations, and the SQLite
extension larviks.so, which checks series inside SQLite; it needs no Qt.]])
  set(CPACK_DEBIAN_POSTGRESQL_PACKAGE_DESCRIPTION "\
Soviet number-plate series inside PostgreSQL ${LARVIKS_PG_MAJOR}
The PostgreSQL extension of Larviks, a tool for people who compile databases
of Soviet vehicle number plates: CREATE EXTENSION larviks gives the functions
larviks_check, larviks_kind and larviks_reason, which tell a series' pair and
kind or why a text is no series, as larviks-series --check-series does, and
larviks_series and larviks_pairs, which list the 55 series of a pair and the
pairs of all of them. A catalogue is checked where it lives, and a CHECK
constraint or a generated column keeps a table clean.")
  set(CPACK_DEBIAN_POSTGRESQL_PACKAGE_PACKAGE_SECTION database)
  set(CPACK_DEBIAN_POSTGRESQL_PACKAGE_PACKAGE_DEPENDS "postgresql-${LARVIKS_PG_MAJOR}")
  set(CPACK_DEBIAN_SERIES_PACKAGE_PACKAGE_RECOMMENDS "bash-completion")
  # Until this version larviks-series came in the window's package, which goes on working
  # without its files: Replaces alone, as a Breaks would stop dpkg -i of both packages at
  # the first (dpkg checks it before it reaches the second).
  set(CPACK_DEBIAN_SERIES_PACKAGE_PACKAGE_REPLACES "larviks (<< ${larviks_deb_version})")
  # The layouts' fonts are metric-compatible with Liberation's, which stand in for them;
  # Qt's own texts (edit menus, message box buttons) come in Russian from the translations.
  set(larviks_depends "larviks-series (= ${larviks_deb_version}), fonts-liberation2, qt6-translations-l10n")
  larviks_xcb_plugin_package(larviks_xcb_package)
  if(larviks_xcb_package)
    string(APPEND larviks_depends ", ${larviks_xcb_package}")
  endif()
  set(CPACK_DEBIAN_WINDOW_PACKAGE_PACKAGE_DEPENDS "${larviks_depends}")
  # On a Wayland desktop Qt draws the window itself through its Wayland plugin; without
  # it the program runs through XWayland.
  set(CPACK_DEBIAN_WINDOW_PACKAGE_PACKAGE_RECOMMENDS "qt6-wayland")

  # Debian wants each package's own changelog, compressed; gzip -n, as Debian
  # compresses: no name or time stamp in the header. larviks-series has the entries
  # above 1.2-1's, the last revision that held both programs in one package.
  configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.Debian.in
                 ${LARVIKS_PACKAGING_DIR}/window/changelog.Debian @ONLY)
  file(READ ${LARVIKS_PACKAGING_DIR}/window/changelog.Debian larviks_changelog)
  string(FIND "${larviks_changelog}" "\nlarviks (1.2-1)" series_end)
  if(series_end EQUAL -1)
    message(FATAL_ERROR "packaging/changelog.Debian.in has no entry for 1.2-1")
  endif()
  string(SUBSTRING "${larviks_changelog}" 0 ${series_end} series_changelog)
  string(REGEX REPLACE "(^|\n)larviks \\(" "\\1larviks-series (" series_changelog
         "${series_changelog}")
  file(WRITE ${LARVIKS_PACKAGING_DIR}/series/changelog.Debian "${series_changelog}\n")
  set(packages series window)
  if(LARVIKS_POSTGRESQL_EXTENSION)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.postgresql.Debian.in
                   ${LARVIKS_PACKAGING_DIR}/postgresql/changelog.Debian @ONLY)
    list(APPEND packages postgresql)
    install(FILES ${LARVIKS_PACKAGING_DIR}/postgresql/changelog.Debian.gz
            DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${LARVIKS_PG_PACKAGE}
            COMPONENT postgresql_debian EXCLUDE_FROM_ALL)
  endif()
  foreach(package IN LISTS packages)
    execute_process(COMMAND gzip -9nf ${LARVIKS_PACKAGING_DIR}/${package}/changelog.Debian)
  endforeach()
  install(FILES ${LARVIKS_PACKAGING_DIR}/series/changelog.Debian.gz
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/larviks-series
          COMPONENT series_debian EXCLUDE_FROM_ALL)
  install(FILES ${LARVIKS_PACKAGING_DIR}/window/changelog.Debian.gz
          DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT window_debian EXCLUDE_FROM_ALL)
  # Debian compresses manual pages and strips what dh_strip strips; the install tree
  # keeps them as they are.
  set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/DebianTree.cmake)
  set(CPACK_LARVIKS_OBJCOPY ${CMAKE_OBJCOPY})
endif()

include(CPack)

if(BUILD_TESTING)
  add_subdirectory(${PROJECT_SOURCE_DIR}/tests/packaging ${PROJECT_BINARY_DIR}/tests/packaging)
endif()
