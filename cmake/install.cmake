# What `cmake --install` (and `make install`) puts where, all in one place.
#
# The hack goes where xscreensaver looks for hacks, libexec/xscreensaver/
# (with prefix /usr that is Debian's /usr/libexec/xscreensaver), with a link
# in bin/ for the launcher and for running it by hand; its description goes to
# share/xscreensaver/config/ (xscreensaver reads /usr/share/... only).
include(GNUInstallDirs)

set(MORIVEL_HACK_DIR ${CMAKE_INSTALL_LIBEXECDIR}/xscreensaver)
set(EL_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/el)
set(EL_DATA_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/el)
set(EL_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/el)

# Every install is recorded for `make uninstall` (cmake/uninstall.cmake): the
# folders below are all the destinations, the headers' and the guide's with
# whatever subfolders they get.
configure_file(${CMAKE_SOURCE_DIR}/cmake/install_record.cmake ${CMAKE_BINARY_DIR}/install_record.cmake COPYONLY)
set(destinations ${MORIVEL_HACK_DIR} ${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_DATADIR}/xscreensaver/config
  ${CMAKE_INSTALL_MANDIR}/man6 ${CMAKE_INSTALL_DATADIR}/applications
  ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps ${CMAKE_INSTALL_LIBDIR} ${CMAKE_INSTALL_LIBDIR}/pkgconfig
  ${EL_CMAKE_DIR} ${EL_MODULE_DIR} ${EL_DATA_INSTALL_DIR})
set(trees ${CMAKE_INSTALL_INCLUDEDIR}/el ${EL_DOC_DIR})
install(CODE "include(\"${CMAKE_BINARY_DIR}/install_record.cmake\")
  el_install_begin(\"${CMAKE_BINARY_DIR}\" \"${destinations};${trees}\" \"${trees}\")")
set(MORIVEL_ICON ${CMAKE_BINARY_DIR}/morivel.png)
set(desktop ${CMAKE_SOURCE_DIR}/platform/sdl)

# The icon is made by the desktop and PNG modules' code; without them there is none.
if(TARGET icon_png)
  add_custom_command(OUTPUT ${MORIVEL_ICON}
    COMMAND icon_png ${CMAKE_SOURCE_DIR}/resources/main.ico ${MORIVEL_ICON}
    DEPENDS icon_png ${CMAKE_SOURCE_DIR}/resources/main.ico VERBATIM)
  add_custom_target(morivel_icon ALL DEPENDS ${MORIVEL_ICON})
  install(FILES ${MORIVEL_ICON} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps)
else()
  add_custom_target(morivel_icon)
endif()

install(TARGETS morivel RUNTIME DESTINATION ${MORIVEL_HACK_DIR})
install(CODE "
  set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  file(RELATIVE_PATH target \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\"
       \"\${CMAKE_INSTALL_PREFIX}/${MORIVEL_HACK_DIR}/morivel\")
  message(STATUS \"Installing: \${bin}/morivel -> \${target}\")
  file(MAKE_DIRECTORY \"\${bin}\")
  file(CREATE_LINK \"\${target}\" \"\${bin}/morivel\" SYMBOLIC)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/morivel\")
")
install(FILES ${desktop}/morivel.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/xscreensaver/config)
install(FILES ${desktop}/morivel.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${desktop}/morivel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The library el as a package: libel.so (with its SONAME link) and libel.a in
# the platform's library folder (CMAKE_INSTALL_LIBDIR: lib/, or
# lib/x86_64-linux-gnu/ with prefix /usr on Debian), the public headers under
# include/el/, beside the libraries a CMake package (find_package(el) gives
# el::el, the shared library, and el::el_static) and el.pc for pkg-config, the
# sample data under share/el/, and the guide with the example game under
# share/doc/el/. The modules the platform loads at their first need
# (platform/CMakeLists.txt) go to EL_MODULE_DIR, el/ in the library folder,
# for the saver and the games alike.
include(CMakePackageConfigHelpers)

install(TARGETS el el_archive el_static EXPORT elTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(DIRECTORY ${EL_HEADER_DIR}/el DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(EXPORT elTargets NAMESPACE el:: DESTINATION ${EL_CMAKE_DIR})

if(EL_MODULES)
  install(TARGETS ${EL_MODULES} LIBRARY DESTINATION ${EL_MODULE_DIR})
endif()

string(JOIN " " EL_PC_REQUIRES ${EL_PKG_MODULES})
set(EL_PC_LIBS)
foreach(library ${EL_PLAIN_LIBRARIES})
  if(library MATCHES "^-")
    string(APPEND EL_PC_LIBS " ${library}")
  else()
    string(APPEND EL_PC_LIBS " -l${library}")
  endif()
endforeach()
# el.pc finds the prefix from its own place, wherever the package was installed.
file(RELATIVE_PATH EL_PC_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
string(REGEX REPLACE "/$" "" EL_PC_PREFIX "${EL_PC_PREFIX}")
configure_file(${CMAKE_SOURCE_DIR}/cmake/el.pc.in ${CMAKE_BINARY_DIR}/el.pc @ONLY)
configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/elConfig.cmake.in
  ${CMAKE_BINARY_DIR}/elConfig.cmake INSTALL_DESTINATION ${EL_CMAKE_DIR}
  PATH_VARS EL_DATA_INSTALL_DIR)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/elConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/elConfig.cmake ${CMAKE_BINARY_DIR}/elConfigVersion.cmake
  DESTINATION ${EL_CMAKE_DIR})
install(FILES ${CMAKE_BINARY_DIR}/el.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

install(FILES ${EL_DATA_FILES} DESTINATION ${EL_DATA_INSTALL_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/docs/library.md DESTINATION ${EL_DOC_DIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/examples/typing DESTINATION ${EL_DOC_DIR}/examples)

# The installed saver and libraries know their modules' folder absolutely,
# as the build's did the build's: installing writes it into them, so that a
# copy of the program anywhere on the machine finds the modules.
install(CODE "
  set(folder \"${EL_MODULE_DIR}\")
  if(NOT IS_ABSOLUTE \"\${folder}\")
    set(folder \"\${CMAKE_INSTALL_PREFIX}/\${folder}\")
  endif()
  foreach(file \"${MORIVEL_HACK_DIR}/morivel\" \"${CMAKE_INSTALL_LIBDIR}/$<TARGET_FILE_NAME:el>\"
               \"${CMAKE_INSTALL_LIBDIR}/$<TARGET_FILE_NAME:el_archive>\")
    if(NOT IS_ABSOLUTE \"\${file}\")
      set(file \"\${CMAKE_INSTALL_PREFIX}/\${file}\")
    endif()
    execute_process(COMMAND \"$<TARGET_FILE:module_folder>\" \"\$ENV{DESTDIR}\${file}\" \"\${folder}\"
                    RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR \"cannot write the modules' folder into \${file}\")
    endif()
  endforeach()
")

# Everything the install takes and nothing else (the packages build only this).
add_custom_target(install_parts)
add_dependencies(install_parts morivel morivel_icon el el_archive el_headers module_folder
  el_modules)

# Last: the record, and ldconfig where the install is this system's own.
install(CODE "el_install_end(\"${CMAKE_BINARY_DIR}\")")
