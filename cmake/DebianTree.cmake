# Run by CPack on the staged tree before it packs it: Debian ships manual pages
# compressed, as gzip -9n makes them (no name or time stamp), and programs and shared
# objects stripped, without the compiler's .comment and .note sections, as dh_strip
# leaves them.
file(GLOB_RECURSE pages "${CPACK_TEMPORARY_DIRECTORY}/*.[1-9]")
list(FILTER pages INCLUDE REGEX "/man/man[1-9]/[^/]+$")
foreach(page IN LISTS pages)
  execute_process(COMMAND gzip -9nf "${page}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip failed on ${page}")
  endif()
endforeach()

# A pattern's folders match one level each: the staged tree's files, then those in a bin/.
file(GLOB_RECURSE staged "${CPACK_TEMPORARY_DIRECTORY}/*")
set(programs ${staged})
list(FILTER programs INCLUDE REGEX "/bin/[^/]+$")
foreach(program IN LISTS programs)
  execute_process(COMMAND "${CPACK_LARVIKS_OBJCOPY}" --remove-section=.comment
                          --remove-section=.note "${program}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "objcopy failed on ${program}")
  endif()
endforeach()

# The database extensions, loaded by the databases: a module built by PGXS is installed
# as a file, which CPack does not strip.
set(modules ${staged})
list(FILTER modules INCLUDE REGEX "/lib/.*\\.so$")
foreach(program IN LISTS modules)
  execute_process(COMMAND "${CPACK_LARVIKS_OBJCOPY}" --strip-unneeded --remove-section=.comment
                          --remove-section=.note "${program}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "objcopy failed on ${program}")
  endif()
endforeach()
