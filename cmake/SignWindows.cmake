# Signs one Windows program in place with Debian's osslsigncode (Authenticode,
# SHA-256), when the build is given a publisher's certificate:
#   cmake --preset windows -DLARVIKS_SIGN_CERT=cert.pem -DLARVIKS_SIGN_KEY=key.pem
#         [-DLARVIKS_SIGN_PASSWORD_FILE=file] [-DLARVIKS_SIGN_TIMESTAMP_URL=url]
# Run by the build as  cmake -DLARVIKS_SIGN_FILE=FILE -P sign.cmake  (the file
# win/CMakeLists.txt writes, which sets the rest). The key's password is read
# from its file, never given on a command line.
foreach(var LARVIKS_OSSLSIGNCODE LARVIKS_SIGN_CERT LARVIKS_SIGN_KEY LARVIKS_SIGN_FILE)
  if(NOT ${var})
    message(FATAL_ERROR "signing: ${var} is not set")
  endif()
endforeach()
set(args -certs ${LARVIKS_SIGN_CERT} -key ${LARVIKS_SIGN_KEY} -h sha256
         -n "${LARVIKS_SIGN_NAME}" -i "${LARVIKS_SIGN_URL}")
if(LARVIKS_SIGN_PASSWORD_FILE)
  list(APPEND args -readpass ${LARVIKS_SIGN_PASSWORD_FILE})
endif()
if(LARVIKS_SIGN_TIMESTAMP_URL)
  list(APPEND args -ts ${LARVIKS_SIGN_TIMESTAMP_URL})
endif()
set(signed "${LARVIKS_SIGN_FILE}.signed")
file(REMOVE "${signed}")
execute_process(COMMAND ${LARVIKS_OSSLSIGNCODE} sign ${args} -in ${LARVIKS_SIGN_FILE} -out ${signed}
                RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(failed)
  file(REMOVE "${signed}")
  message(FATAL_ERROR "signing ${LARVIKS_SIGN_FILE} failed:\n${out}")
endif()
file(RENAME "${signed}" "${LARVIKS_SIGN_FILE}")
message(STATUS "Signed ${LARVIKS_SIGN_FILE}")
