# Copies the library's public headers, the explicit list HEADERS (paths in
# the source tree), from SOURCE_DIR to OUT_DIR/el/, the platform's as
# el/platform/ with the includes that name them rewritten to match. A public
# header that includes a header not on the list, a listed header that el/el.h
# does not reach, or a listed header that does not exist stops the build.
#   cmake -DSOURCE_DIR=... -DOUT_DIR=... -DHEADERS="a.h;b.h" -P public_headers.cmake
cmake_minimum_required(VERSION 3.25)
set(include_pattern "(#[ \t]*include|__has_include)[ \t]*\\(?[ \t]*\"([^\"]+)\"")
file(REMOVE_RECURSE ${OUT_DIR}/el)
set(reached)
set(pending el/el.h)
while(pending)
  list(POP_FRONT pending header)
  if(header IN_LIST reached)
    continue()
  endif()
  list(APPEND reached ${header})
  if(NOT header IN_LIST HEADERS)
    message(FATAL_ERROR "a public header includes ${header}, which is not on the list of public headers")
  endif()
  if(NOT EXISTS ${SOURCE_DIR}/${header})
    message(FATAL_ERROR "the public header ${header} does not exist")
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
foreach(header ${HEADERS})
  if(NOT header IN_LIST reached)
    message(FATAL_ERROR "the public header ${header} is not included by el/el.h")
  endif()
endforeach()
