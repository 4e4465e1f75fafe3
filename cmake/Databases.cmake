# The series functions inside databases (db/): what each extension needs, found or
# left out with the reason. The SQLite extension needs SQLite's headers
# (libsqlite3-dev); the PostgreSQL one PGXS and the server's headers
# (postgresql-server-dev-NN), whose pg_config names where the server looks.
# Native Linux builds only: neither database loads a module of another platform's.
set(LARVIKS_DB_BUILD OFF)
if(UNIX AND NOT APPLE AND NOT CMAKE_CROSSCOMPILING)
  set(LARVIKS_DB_BUILD ON)
endif()

set(sqlite_found OFF)
if(LARVIKS_DB_BUILD)
  find_package(SQLite3 QUIET)
  set(sqlite_found ${SQLite3_FOUND})
endif()
larviks_auto_option(LARVIKS_SQLITE "Build the SQLite extension (larviks.so)" "${sqlite_found}"
                    LARVIKS_SQLITE_EXTENSION)
if(NOT LARVIKS_DB_BUILD)
  set(LARVIKS_SQLITE_EXTENSION OFF)
elseif(NOT LARVIKS_SQLITE_EXTENSION AND LARVIKS_SQLITE STREQUAL "AUTO")
  larviks_left_out("The SQLite extension and its tests" "SQLite's headers not found (libsqlite3-dev)")
endif()
# Among larviks-series' own files, where its manual page says; a folder below lib/'s
# own, which holds no library that the dynamic linker looks for.
include(GNUInstallDirs)
set(LARVIKS_SQLITE_DIR ${CMAKE_INSTALL_LIBDIR}/larviks-series/sqlite)

# pg_config of the newest server headers installed (Debian's /usr/bin/pg_config picks it).
set(postgresql_found OFF)
if(LARVIKS_DB_BUILD)
  find_program(LARVIKS_PG_CONFIG pg_config)
  find_program(LARVIKS_MAKE NAMES gmake make)
  if(LARVIKS_PG_CONFIG AND LARVIKS_MAKE)
    foreach(setting pgxs includedir-server pkglibdir sharedir version)
      execute_process(COMMAND ${LARVIKS_PG_CONFIG} --${setting} OUTPUT_VARIABLE value
                      ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
      string(REPLACE "-" "_" name "${setting}")
      set(pg_${name} "${value}")
    endforeach()
    if(EXISTS "${pg_pgxs}" AND EXISTS "${pg_includedir_server}/postgres.h")
      set(postgresql_found ON)
    endif()
  endif()
endif()
larviks_auto_option(LARVIKS_POSTGRESQL "Build the PostgreSQL extension (CREATE EXTENSION larviks)"
                    "${postgresql_found}" LARVIKS_POSTGRESQL_EXTENSION)
if(NOT LARVIKS_DB_BUILD)
  set(LARVIKS_POSTGRESQL_EXTENSION OFF)
elseif(CMAKE_CXX_FLAGS MATCHES "-fsanitize")
  # Its instrumented code would need the runtimes preloaded into the server, which then
  # hangs in bindtextdomain at its start; what it calls is checked under them through
  # SQLite (db_sqlite, replay_fuzz_db).
  set(LARVIKS_POSTGRESQL_EXTENSION OFF)
  larviks_left_out("The PostgreSQL extension, its package and its tests"
                   "the sanitizers' build: PostgreSQL's server hangs with their runtimes preloaded")
elseif(NOT LARVIKS_POSTGRESQL_EXTENSION AND LARVIKS_POSTGRESQL STREQUAL "AUTO")
  larviks_left_out("The PostgreSQL extension, its package and its tests"
                   "PGXS and the server's headers not found (postgresql-server-dev-15)")
endif()
if(LARVIKS_POSTGRESQL_EXTENSION)
  # The server's major version names the Debian package (postgresql-15-larviks).
  string(REGEX MATCH "[0-9]+" LARVIKS_PG_MAJOR "${pg_version}")
  # Where the server looks, under the install prefix as pg_config's are under /usr.
  foreach(dir pkglibdir sharedir)
    string(REGEX REPLACE "^/usr/" "" LARVIKS_PG_${dir} "${pg_${dir}}")
  endforeach()
  set(LARVIKS_PG_PGXS "${pg_pgxs}")
  set(LARVIKS_PG_INCLUDEDIR "${pg_includedir_server}")
endif()

# The extensions' code is instrumented in the sanitizers' builds, the databases' programs
# are not: the tests load the sanitizers' runtimes into them first (LD_PRELOAD).
set(LARVIKS_DB_PRELOAD "")
if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=[^ ]*address")
  set(runtimes "")
  foreach(runtime asan ubsan)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=lib${runtime}.so
                    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    list(APPEND runtimes ${path})
  endforeach()
  list(JOIN runtimes " " LARVIKS_DB_PRELOAD)
endif()
