# The About window's credit line, link captions and link addresses: settings,
# kept here together. Override any of them at configure time, for example
#   cmake --preset default -DLARVIKS_SITE_URL=https://plates.example.org/
#
# Each setting with its default; LARVIKS_ABOUT_DEFAULTS says whether the build keeps them
# all, as the pictures in docs/ show them.
set(LARVIKS_ABOUT_DEFAULTS ON)
function(larviks_about_setting name default help)
  set(${name} "${default}" CACHE STRING "${help}")
  if(NOT "$CACHE{${name}}" STREQUAL "${default}")
    set(LARVIKS_ABOUT_DEFAULTS OFF PARENT_SCOPE)
  endif()
endfunction()
larviks_about_setting(LARVIKS_CREDIT_LINE "Для составителей каталогов номеров"
  "About window: the credit line under the title")
larviks_about_setting(LARVIKS_PAGE_URL "https://larviks.example.org/"
  "About window: the program's own page; its link shows this address")
larviks_about_setting(LARVIKS_FORUM_NAME "форума"
  "About window: the forum link's caption, its short name as it reads after \"с\"")
larviks_about_setting(LARVIKS_FORUM_URL "https://forum.example.org/"
  "About window: the forum's home page")
larviks_about_setting(LARVIKS_GREETING_NAME " коллегам!"
  "About window: the greeting link's caption: a space, who is greeted (dative), \"!\"")
larviks_about_setting(LARVIKS_GREETING_URL "https://colleagues.example.org/"
  "About window: the home page of the greeted site")
larviks_about_setting(LARVIKS_SITE_NAME "example.org"
  "About window: the web site link's caption, its domain name")
larviks_about_setting(LARVIKS_SITE_URL "https://example.org/"
  "About window: the web site's home page")

foreach(url LARVIKS_PAGE_URL LARVIKS_FORUM_URL LARVIKS_GREETING_URL LARVIKS_SITE_URL)
  if(NOT "${${url}}" MATCHES "^https://[A-Za-z0-9.-]+(/[^ \"\\\\]*)?$")
    message(FATAL_ERROR "${url} must be a complete https address, not \"${${url}}\"")
  endif()
endforeach()

# Written into a C++ header: quotes and backslashes escaped.
foreach(setting CREDIT_LINE PAGE_URL FORUM_NAME FORUM_URL GREETING_NAME GREETING_URL SITE_NAME SITE_URL)
  string(REPLACE "\\" "\\\\" value "${LARVIKS_${setting}}")
  string(REPLACE "\"" "\\\"" value "${value}")
  set(ABOUT_${setting} "${value}")
endforeach()
# Both desktop front-ends and the tests read them from here.
configure_file(${PROJECT_SOURCE_DIR}/resources/AboutSettings.h.in
               ${PROJECT_BINARY_DIR}/resources/AboutSettings.h @ONLY)
