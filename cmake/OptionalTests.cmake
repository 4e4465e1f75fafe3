# Tests that need something optional: each group either on, or left out with the reason,
# written to left-out-tests.txt in the build folder, which scripts/test prints after ctest.

# NAME is AUTO, ON or OFF, AUTO by default: AUTO looks again at every configure (FOUND is
# what was found), so that a package installed after the first configure turns it on.
# OUT is set to ON or OFF.
function(larviks_auto_option name help found out)
  get_property(type CACHE ${name} PROPERTY TYPE)
  # An older build folder's option() kept the default it saw first; look again.
  if(type STREQUAL "BOOL")
    set_property(CACHE ${name} PROPERTY VALUE AUTO)
  endif()
  set(${name} AUTO CACHE STRING "${help} (AUTO: where what it needs is found)")
  set_property(CACHE ${name} PROPERTY STRINGS AUTO ON OFF)
  set_property(CACHE ${name} PROPERTY TYPE STRING)
  if(${name} STREQUAL "AUTO")
    set(value ${found})
  else()
    set(value ${${name}})
  endif()
  if(value)
    set(${out} ON PARENT_SCOPE)
  else()
    set(${out} OFF PARENT_SCOPE)
  endif()
endfunction()

# Says at configure, and in left-out-tests.txt, that WHAT is left out and WHY.
function(larviks_left_out what why)
  message(STATUS "${what} left out: ${why}")
  set_property(GLOBAL APPEND PROPERTY LARVIKS_LEFT_OUT "${what}: ${why}")
endfunction()

# Called once, at the end of the top-level CMakeLists.txt.
function(larviks_write_left_out)
  get_property(lines GLOBAL PROPERTY LARVIKS_LEFT_OUT)
  list(JOIN lines "\n" text)
  if(text)
    string(APPEND text "\n")
  endif()
  file(WRITE ${CMAKE_BINARY_DIR}/left-out-tests.txt "${text}")
endfunction()

# The checks whose result is the same in every build of the sources (what they and the
# scripts say, the layers' include paths, the install rules and packages): a build that
# turns them off, as the sanitizers' beside the default one does, leaves them to another.
option(LARVIKS_SOURCE_TESTS "Run the checks whose result is the same in every build" ON)
if(NOT LARVIKS_SOURCE_TESTS)
  larviks_left_out("The checks of the sources and the packages (configure_quiet, run_needs_display, cli_catalogue, layers_held, win_layouts, summary_skips, packaging_*)"
                   "LARVIKS_SOURCE_TESTS is OFF: the same in every build, the default preset's run checks them")
endif()
