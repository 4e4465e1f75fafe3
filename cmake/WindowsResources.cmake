# The Windows resources of a program (resources/larviks.rc.in): its icon and the
# version information that Explorer shows, with the version filled in.
#   larviks_windows_resources(OUTPUT NAME DESCRIPTION)
# writes OUTPUT for NAME.exe, described as DESCRIPTION.
set(LARVIKS_VERSION_NUMBERS "${PROJECT_VERSION_MAJOR}")
foreach(part MINOR PATCH TWEAK)
  if("${PROJECT_VERSION_${part}}" STREQUAL "")
    string(APPEND LARVIKS_VERSION_NUMBERS ",0")
  else()
    string(APPEND LARVIKS_VERSION_NUMBERS ",${PROJECT_VERSION_${part}}")
  endif()
endforeach()
set(LARVIKS_RESOURCES ${PROJECT_SOURCE_DIR}/resources)

function(larviks_windows_resources output name description)
  set(LARVIKS_RC_NAME "${name}")
  set(LARVIKS_RC_DESCRIPTION "${description}")
  configure_file(${PROJECT_SOURCE_DIR}/resources/larviks.rc.in ${output} @ONLY)
endfunction()

larviks_windows_resources(${PROJECT_BINARY_DIR}/resources/larviks.rc larviks "Ларвикс")
