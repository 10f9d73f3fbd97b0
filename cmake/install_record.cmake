# What an install made, kept so that uninstall.cmake can take it all away
# again: the files, the folders that did not exist before, and whether
# ldconfig ran. Included by the install script (cmake/install.cmake):
#   el_install_begin(BUILD_DIR "FOLDERS" "TREES")  before the first file
#   el_install_end(BUILD_DIR)                      after the last one
# FOLDERS are the install's destinations, relative to the prefix; TREES those
# of them whose subfolders an install may make as well (headers, examples).
# The record is BUILD_DIR/installs/<MD5 of DESTDIR and prefix>.cmake, one per
# place installed into, so installs into several places do not mix.
cmake_policy(VERSION 3.25)

function(el_install_record_path build_dir root out)
  string(MD5 key "${root}")
  set(${out} "${build_dir}/installs/${key}.cmake" PARENT_SCOPE)
endfunction()

# The folders above and at PATH that do not exist, nearest the root last.
function(el_missing_folders path out)
  set(missing)
  while(NOT IS_DIRECTORY "${path}" AND NOT path STREQUAL "/")
    list(APPEND missing "${path}")
    get_filename_component(path "${path}" DIRECTORY)
  endwhile()
  set(${out} "${missing}" PARENT_SCOPE)
endfunction()

macro(el_install_begin build_dir folders trees)
  set(EL_INSTALL_ROOT "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
  set(EL_INSTALL_MISSING)
  foreach(folder ${folders})
    el_missing_folders("${EL_INSTALL_ROOT}/${folder}" missing)
    list(APPEND EL_INSTALL_MISSING ${missing})
  endforeach()
  list(REMOVE_DUPLICATES EL_INSTALL_MISSING)
  # Inside a tree that exists already, the subfolders that exist too.
  set(EL_INSTALL_KEPT)
  set(EL_INSTALL_TREES)
  foreach(tree ${trees})
    if(IS_DIRECTORY "${EL_INSTALL_ROOT}/${tree}")
      file(GLOB_RECURSE below LIST_DIRECTORIES true "${EL_INSTALL_ROOT}/${tree}/*")
      foreach(entry ${below})
        if(IS_DIRECTORY "${entry}" AND NOT IS_SYMLINK "${entry}")
          list(APPEND EL_INSTALL_KEPT "${entry}")
        endif()
      endforeach()
      list(APPEND EL_INSTALL_TREES "${EL_INSTALL_ROOT}/${tree}")
    endif()
  endforeach()
endmacro()

function(el_made_by_install folder out)
  set(${out} OFF PARENT_SCOPE)
  if(folder IN_LIST EL_INSTALL_MISSING)
    set(${out} ON PARENT_SCOPE)
    return()
  endif()
  foreach(tree ${EL_INSTALL_TREES})
    string(FIND "${folder}" "${tree}/" at)
    if(at EQUAL 0 AND NOT folder IN_LIST EL_INSTALL_KEPT)
      set(${out} ON PARENT_SCOPE)
      return()
    endif()
  endforeach()
  # Below a folder that did not exist.
  get_filename_component(parent "${folder}" DIRECTORY)
  if(NOT parent STREQUAL folder AND NOT parent STREQUAL "/")
    el_made_by_install("${parent}" made)
    set(${out} ${made} PARENT_SCOPE)
  endif()
endfunction()

function(el_install_end build_dir)
  set(root "${EL_INSTALL_ROOT}")
  el_install_record_path("${build_dir}" "${root}" record)
  # The manifest names the files as if DESTDIR were empty.
  set(installed)
  foreach(file ${CMAKE_INSTALL_MANIFEST_FILES})
    list(APPEND installed "$ENV{DESTDIR}${file}")
  endforeach()
  set(files ${installed})
  set(folders)
  set(ldconfig OFF)
  # What an earlier install into the same place left stays recorded.
  if(EXISTS "${record}")
    include("${record}")
    foreach(file ${EL_INSTALLED_FILES})
      if(EXISTS "${file}" OR IS_SYMLINK "${file}")
        list(APPEND files "${file}")
      endif()
    endforeach()
    foreach(folder ${EL_INSTALLED_FOLDERS})
      if(IS_DIRECTORY "${folder}")
        list(APPEND folders "${folder}")
      endif()
    endforeach()
    set(ldconfig ${EL_INSTALLED_LDCONFIG})
  endif()
  list(REMOVE_DUPLICATES files)
  foreach(file ${installed})
    get_filename_component(folder "${file}" DIRECTORY)
    while(NOT folder STREQUAL "/" AND NOT folder IN_LIST folders)
      el_made_by_install("${folder}" made)
      if(made)
        list(APPEND folders "${folder}")
      endif()
      get_filename_component(folder "${folder}" DIRECTORY)
    endwhile()
  endforeach()
  # Deepest first, the order they are removed in.
  list(SORT folders ORDER DESCENDING)

  # The dynamic loader's cache learns of the libraries when installing for
  # this system (not into a staging DESTDIR), as root.
  if("$ENV{DESTDIR}" STREQUAL "")
    execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
    find_program(ldconfig_program ldconfig PATHS /sbin /usr/sbin)
    if(uid STREQUAL "0" AND ldconfig_program)
      message(STATUS "Running: ${ldconfig_program}")
      execute_process(COMMAND "${ldconfig_program}")
      set(ldconfig ON)
    endif()
  endif()

  # Records of places that are gone (scratch installs) are dropped.
  file(GLOB records "${build_dir}/installs/*.cmake")
  foreach(other ${records})
    file(STRINGS "${other}" line REGEX "^set\\(EL_INSTALLED_ROOT " LIMIT_COUNT 1)
    string(REGEX REPLACE "^set\\(EL_INSTALLED_ROOT \"(.*)\"\\)$" "\\1" place "${line}")
    if(NOT IS_DIRECTORY "${place}")
      file(REMOVE "${other}")
    endif()
  endforeach()
  file(WRITE "${record}" "set(EL_INSTALLED_ROOT \"${root}\")\n"
    "set(EL_INSTALLED_FILES \"${files}\")\n"
    "set(EL_INSTALLED_FOLDERS \"${folders}\")\n"
    "set(EL_INSTALLED_LDCONFIG ${ldconfig})\n")
endfunction()
