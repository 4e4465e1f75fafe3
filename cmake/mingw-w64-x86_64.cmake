# Cross-building for 64-bit Windows with Debian's MinGW-w64 (the POSIX-thread
# compilers, g++-mingw-w64-x86-64-posix) and its windres.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(LARVIKS_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${LARVIKS_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${LARVIKS_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${LARVIKS_MINGW}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${LARVIKS_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Static: the programs need only the DLLs that Windows itself ships.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# The C++ library's headers named in every compile command too: clang tools
# that read compile_commands.json (clang-tidy) do not find them under Debian's
# "12-posix" folder. GCC searches them first anyway.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=include
                OUTPUT_VARIABLE LARVIKS_MINGW_GCC_INCLUDE OUTPUT_STRIP_TRAILING_WHITESPACE)
set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES ${LARVIKS_MINGW_GCC_INCLUDE}/c++
    ${LARVIKS_MINGW_GCC_INCLUDE}/c++/${LARVIKS_MINGW} ${LARVIKS_MINGW_GCC_INCLUDE}/c++/backward)
