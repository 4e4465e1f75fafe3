# Debian's hardening, the flags dpkg-buildflags gives with hardening=+all: the stack
# protector, checked string and memory functions (fortify), format checks, a read-only
# relocation table bound at start (relro, bindnow) and position-independent executables;
# and, where the compiler offers them, stack-clash probes and control-flow protection
# (Intel CET: shadow stacks and indirect-branch tracking).
# Native Linux builds only; the sanitizer builds keep their own instrumentation.
# LARVIKS_HARDENED says which, for the packages' test.
set(LARVIKS_HARDENED OFF)
if(UNIX AND NOT APPLE AND NOT CMAKE_CROSSCOMPILING AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang"
   AND NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize")
  set(LARVIKS_HARDENED ON)
  add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
  include(CheckCXXCompilerFlag)
  foreach(flag -fstack-clash-protection -fcf-protection)
    string(MAKE_C_IDENTIFIER "LARVIKS_HAS${flag}" offered)
    check_cxx_compiler_flag(${flag} ${offered})
    if(${offered})
      add_compile_options(${flag})
    endif()
  endforeach()
  # The checked functions need the optimiser, which Debug builds leave out.
  add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
  add_link_options(LINKER:-z,relro LINKER:-z,now)
  include(CheckPIESupported)
  check_pie_supported()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
endif()
