# Installing and packaging: the install tree (GNUInstallDirs), the freedesktop files that
# make Larviks a desktop program on Linux, the Debian package (CPack) and, on Windows,
# the executable's resources.
include(GNUInstallDirs)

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

if(TARGET larviks)
  # Wayland shells match the window to its desktop entry by this name.
  target_compile_definitions(larviks PRIVATE LARVIKS_APP_ID="${LARVIKS_APP_ID}")
  install(TARGETS larviks RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
# Debian looks for the licence under this name; it reads as well anywhere else.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)

if(TARGET larviks)
  set(LARVIKS_PACKAGING_DIR ${PROJECT_BINARY_DIR}/packaging)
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

# The Windows resources (icon and version sheet), with the version filled in.
set(LARVIKS_VERSION_NUMBERS "${PROJECT_VERSION_MAJOR}")
foreach(part MINOR PATCH TWEAK)
  if("${PROJECT_VERSION_${part}}" STREQUAL "")
    string(APPEND LARVIKS_VERSION_NUMBERS ",0")
  else()
    string(APPEND LARVIKS_VERSION_NUMBERS ",${PROJECT_VERSION_${part}}")
  endif()
endforeach()
set(LARVIKS_RESOURCES ${PROJECT_SOURCE_DIR}/resources)
configure_file(${PROJECT_SOURCE_DIR}/resources/larviks.rc.in ${PROJECT_BINARY_DIR}/resources/larviks.rc
               @ONLY)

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

# CPack: the Debian package.
set(CPACK_PACKAGE_NAME "larviks")
set(CPACK_PACKAGE_VENDOR "The Larviks developers")
set(CPACK_PACKAGE_CONTACT "The Larviks developers <larviks@example.org>")
set(CPACK_PACKAGE_HOMEPAGE_URL "${LARVIKS_HOMEPAGE}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Soviet number-plate series from their first two letters")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build/")

if(NOT WIN32)
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_PACKAGE_NAME "larviks")
  set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  # The first line of Description is the summary above; this is the body under it.
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [[
Larviks is a small Russian-language tool for people who compile databases
and web catalogues of Soviet vehicle number plates. Type the first two
letters of a plate series and it lists at once the 28 state series that
begin with them and the 27 private series that end with them, ready to
copy.]])
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # The layouts' fonts are metric-compatible with Liberation's, which stand in for them;
  # Qt's own texts (edit menus, message box buttons) come in Russian from the translations.
  set(larviks_depends "fonts-liberation2, qt6-translations-l10n")
  larviks_xcb_plugin_package(larviks_xcb_package)
  if(larviks_xcb_package)
    string(APPEND larviks_depends ", ${larviks_xcb_package}")
  endif()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "${larviks_depends}")
  # On a Wayland desktop Qt draws the window itself through its Wayland plugin; without
  # it the program runs through XWayland.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")

  # Debian wants the package's own changelog, compressed; only the package carries it.
  execute_process(COMMAND date -u -R -d ${LARVIKS_RELEASE_DATE}
                  OUTPUT_VARIABLE LARVIKS_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.Debian.in
                 ${LARVIKS_PACKAGING_DIR}/changelog.Debian @ONLY)
  # gzip -n, as Debian compresses: no name or time stamp in the header.
  file(MAKE_DIRECTORY ${LARVIKS_PACKAGING_DIR}/deb-doc)
  execute_process(COMMAND gzip -9nc ${LARVIKS_PACKAGING_DIR}/changelog.Debian
                  OUTPUT_FILE ${LARVIKS_PACKAGING_DIR}/deb-doc/changelog.Debian.gz)
  string(REGEX REPLACE "^/" "" larviks_deb_doc_dir
         ${CPACK_PACKAGING_INSTALL_PREFIX}/${CMAKE_INSTALL_DOCDIR})
  set(CPACK_INSTALLED_DIRECTORIES ${LARVIKS_PACKAGING_DIR}/deb-doc ${larviks_deb_doc_dir})
  # Debian compresses manual pages; the install tree keeps them as they are.
  set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/CompressManPages.cmake)
endif()

include(CPack)

if(BUILD_TESTING AND TARGET larviks)
  add_subdirectory(${PROJECT_SOURCE_DIR}/tests/packaging ${PROJECT_BINARY_DIR}/tests/packaging)
endif()
