# Debian's hardening, the flags dpkg-buildflags gives with hardening=+all: the stack
# protector, checked string and memory functions (fortify), format checks, a read-only
# relocation table bound at start (relro, bindnow) and position-independent executables.
# Native Linux builds only; the sanitizer builds keep their own instrumentation.
if(UNIX AND NOT APPLE AND NOT CMAKE_CROSSCOMPILING AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang"
   AND NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize")
  add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
  # The checked functions need the optimiser, which Debug builds leave out.
  add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
  add_link_options(LINKER:-z,relro LINKER:-z,now)
  include(CheckPIESupported)
  check_pie_supported()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
endif()
