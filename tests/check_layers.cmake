# The tree's includes run one way only:
# - the groups of the library: el/system < el/sound < el/draw < el/fonts < el/app,
#   each including only itself and those before it, and the platform's
#   interface (platform/*.h but the test hooks);
# - the saver (host/, show/, resources/) the library, the platform's interface
#   and itself;
# - the platform's core (platform/core/) the interface and itself;
# - a backend or module (platform/<name>/) the interface, the core and itself;
#   the test hooks (platform/testing.h) are the core's.
#   cmake -DSOURCE_DIR=... -P check_layers.cmake
cmake_minimum_required(VERSION 3.25)
set(groups system sound draw fonts app)
set(include_pattern "#[ \t]*include[ \t]*\"([^\"]+)\"")

# The layer of a file or of an included path, "" for the rest of the tree.
function(layer_of path out)
  if(path MATCHES "^el/([a-z]+)/")
    list(FIND groups ${CMAKE_MATCH_1} rank)
    set(${out} "el:${rank}" PARENT_SCOPE)
  elseif(path MATCHES "^el/[^/]+$")
    set(${out} "el:umbrella" PARENT_SCOPE)
  elseif(path MATCHES "^(host|show|resources)/")
    set(${out} "saver" PARENT_SCOPE)
  elseif(path STREQUAL "platform/testing.h")
    set(${out} "testing" PARENT_SCOPE)
  elseif(path MATCHES "^platform/[^/]+$")
    set(${out} "interface" PARENT_SCOPE)
  elseif(path MATCHES "^platform/core/")
    set(${out} "core" PARENT_SCOPE)
  elseif(path MATCHES "^platform/([^/]+)/")
    set(${out} "backend:${CMAKE_MATCH_1}" PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

# Whether a file of layer from may include one of layer to.
function(allowed from to out)
  set(ok FALSE)
  if(to STREQUAL "" OR to STREQUAL from OR to STREQUAL "interface")
    set(ok TRUE)
  elseif(from MATCHES "^el:([0-9]+)$")
    set(rank ${CMAKE_MATCH_1})
    if(to MATCHES "^el:([0-9]+)$")
      if(NOT CMAKE_MATCH_1 GREATER rank)
        set(ok TRUE)
      endif()
    endif()
  elseif(from STREQUAL "el:umbrella")
    if(to MATCHES "^el:")
      set(ok TRUE)
    endif()
  elseif(from STREQUAL "saver")
    if(to MATCHES "^el:")
      set(ok TRUE)
    endif()
  elseif(from STREQUAL "core" OR from STREQUAL "testing" OR from MATCHES "^backend:")
    if(to STREQUAL "core" OR to STREQUAL "testing")
      set(ok TRUE)
    endif()
  endif()
  set(${out} ${ok} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/el/*.h ${SOURCE_DIR}/el/*.cpp
  ${SOURCE_DIR}/host/*.h ${SOURCE_DIR}/host/*.cpp ${SOURCE_DIR}/show/*.h ${SOURCE_DIR}/show/*.cpp
  ${SOURCE_DIR}/resources/*.h ${SOURCE_DIR}/resources/*.cpp ${SOURCE_DIR}/platform/*.h
  ${SOURCE_DIR}/platform/*.cpp)
set(wrong "")
foreach(file ${files})
  layer_of(${file} from)
  if(from STREQUAL "")
    continue()
  endif()
  file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "${include_pattern}")
  foreach(line ${lines})
    string(REGEX REPLACE ".*${include_pattern}.*" "\\1" included "${line}")
    layer_of(${included} to)
    allowed("${from}" "${to}" ok)
    if(NOT ok)
      string(APPEND wrong "  ${file} includes ${included}\n")
    endif()
  endforeach()
endforeach()
list(LENGTH files count)
if(wrong)
  message(FATAL_ERROR "includes that run the wrong way between layers:\n${wrong}")
endif()
message(STATUS "${count} files: every include runs one way")
