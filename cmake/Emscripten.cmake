# The web preset's toolchain: Emscripten's own CMake toolchain file, wherever
# this machine's Emscripten keeps it (Debian's package, an emsdk, or the
# EMSCRIPTEN variable, which comes first), so that `cmake --preset web` needs no emcmake.
set(_larviks_em_root "")
find_program(_larviks_em_config em-config)
if(_larviks_em_config)
  execute_process(COMMAND ${_larviks_em_config} EMSCRIPTEN_ROOT OUTPUT_VARIABLE _larviks_em_root
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
set(_larviks_em_roots "$ENV{EMSCRIPTEN}" "${_larviks_em_root}" "$ENV{EMSDK}/upstream/emscripten"
    /usr/share/emscripten /usr/lib/emscripten)
foreach(root IN LISTS _larviks_em_roots)
  if(root AND EXISTS "${root}/cmake/Modules/Platform/Emscripten.cmake")
    include("${root}/cmake/Modules/Platform/Emscripten.cmake")
    return()
  endif()
endforeach()
message(FATAL_ERROR "Emscripten not found: install it (scripts/install-deps web) or set EMSCRIPTEN to its folder")
