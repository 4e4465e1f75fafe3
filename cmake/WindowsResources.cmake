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

# A Windows program's own resource script: RC_IN (which includes resources/TARGET.rc and
# names @LARVIKS_MANIFEST@) and the manifest MANIFEST_IN, configured into the caller's build
# folder and compiled into TARGET. windres writes no dependency file under Ninja, so every
# file the script pulls in is named here (more of them after MANIFEST_IN).
#   larviks_program_resources(TARGET RC_IN MANIFEST_IN [FILE ...])
string(REPLACE "," "." LARVIKS_MANIFEST_VERSION "${LARVIKS_VERSION_NUMBERS}")
function(larviks_program_resources target rc_in manifest_in)
  cmake_path(GET manifest_in FILENAME manifest_name)
  set(LARVIKS_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/${manifest_name})
  configure_file(${manifest_in} ${LARVIKS_MANIFEST} @ONLY)
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
  configure_file(${rc_in} ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  set_property(SOURCE ${rc} APPEND PROPERTY OBJECT_DEPENDS ${LARVIKS_MANIFEST}
               ${PROJECT_BINARY_DIR}/resources/${target}.rc ${LARVIKS_RESOURCES}/MAINICON.ico ${ARGN})
endfunction()
