# Copies the library's public headers, el/el.h and every header it includes,
# from SOURCE_DIR to OUT_DIR/el/, the platform's as el/platform/ with the
# includes that name them rewritten to match. Only the library's own headers
# (el/...) and the platform interface (platform/*.h) may be public; an include
# of anything else (the platform's core and backends, the saver's code) stops
# the build.
#   cmake -DSOURCE_DIR=... -DOUT_DIR=... -P public_headers.cmake
cmake_minimum_required(VERSION 3.25)
set(include_pattern "(#[ \t]*include|__has_include)[ \t]*\\(?[ \t]*\"([^\"]+)\"")
file(REMOVE_RECURSE ${OUT_DIR}/el)
set(pending el/el.h)
set(done)
while(pending)
  list(POP_FRONT pending header)
  if(header IN_LIST done)
    continue()
  endif()
  list(APPEND done ${header})
  if(NOT header MATCHES "^(el/[a-z_]+\\.h|el/[a-z]+/[A-Za-z_]+\\.h|platform/[a-z_]+\\.h)$"
     OR header STREQUAL "platform/display_testing.h")
    message(FATAL_ERROR "a public header includes ${header}, which is not part of the library's interface")
  endif()
  if(NOT EXISTS ${SOURCE_DIR}/${header})
    message(FATAL_ERROR "a public header includes ${header}, which does not exist")
  endif()
  file(READ ${SOURCE_DIR}/${header} text)
  string(REGEX MATCHALL "${include_pattern}" includes "${text}")
  foreach(include ${includes})
    string(REGEX REPLACE "${include_pattern}" "\\2" name "${include}")
    list(APPEND pending ${name})
  endforeach()
  string(REGEX REPLACE "(#[ \t]*include[ \t]*|__has_include[ \t]*\\([ \t]*)\"platform/" "\\1\"el/platform/"
    text "${text}")
  string(REGEX REPLACE "^el/" "" target ${header})
  file(WRITE ${OUT_DIR}/el/${target} "${text}")
endwhile()
