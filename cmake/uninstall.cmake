# Takes away what an install from a build put into a place (make uninstall):
# every file, then each folder the install made (deepest first, and only once
# it is empty, so that what else came to live there stays), then runs ldconfig
# when the install did.
#   [DESTDIR=...] cmake -DBUILD_DIR=build -DPREFIX=/usr/local -P cmake/uninstall.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/install_record.cmake)

get_filename_component(BUILD_DIR "${BUILD_DIR}" ABSOLUTE)
set(root "$ENV{DESTDIR}${PREFIX}")
el_install_record_path("${BUILD_DIR}" "${root}" record)
if(NOT EXISTS "${record}")
  message(FATAL_ERROR "Nothing from ${BUILD_DIR} is installed in ${root}")
endif()
include("${record}")

foreach(file ${EL_INSTALLED_FILES})
  if(EXISTS "${file}" OR IS_SYMLINK "${file}")
    message(STATUS "Removing: ${file}")
    file(REMOVE "${file}")
  endif()
endforeach()
foreach(folder ${EL_INSTALLED_FOLDERS})
  if(IS_DIRECTORY "${folder}")
    file(GLOB left LIST_DIRECTORIES true "${folder}/*")  # hidden ones too
    if(left)
      message(STATUS "Keeping: ${folder} (not empty)")
    else()
      message(STATUS "Removing: ${folder}/")
      file(REMOVE_RECURSE "${folder}")
    endif()
  endif()
endforeach()
if(EL_INSTALLED_LDCONFIG)
  find_program(ldconfig_program ldconfig PATHS /sbin /usr/sbin)
  if(ldconfig_program)
    message(STATUS "Running: ${ldconfig_program}")
    execute_process(COMMAND "${ldconfig_program}")
  endif()
endif()
file(REMOVE "${record}")
