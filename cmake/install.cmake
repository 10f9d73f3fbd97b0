# What `cmake --install` (and `make install`) puts where, all in one place.
#
# The hack goes where xscreensaver looks for hacks, libexec/xscreensaver/
# (with prefix /usr that is Debian's /usr/libexec/xscreensaver), with a link
# in bin/ for the launcher and for running it by hand; its description goes to
# share/xscreensaver/config/ (xscreensaver reads /usr/share/... only).
include(GNUInstallDirs)

set(MORIVEL_HACK_DIR ${CMAKE_INSTALL_LIBEXECDIR}/xscreensaver)
set(MORIVEL_ICON ${CMAKE_BINARY_DIR}/morivel.png)
set(desktop ${CMAKE_SOURCE_DIR}/platform/sdl)

add_custom_command(OUTPUT ${MORIVEL_ICON}
  COMMAND icon_png ${CMAKE_SOURCE_DIR}/resources/main.ico ${MORIVEL_ICON}
  DEPENDS icon_png ${CMAKE_SOURCE_DIR}/resources/main.ico VERBATIM)
add_custom_target(morivel_icon ALL DEPENDS ${MORIVEL_ICON})

install(TARGETS morivel RUNTIME DESTINATION ${MORIVEL_HACK_DIR})
install(CODE "
  set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  file(RELATIVE_PATH target \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\"
       \"\${CMAKE_INSTALL_PREFIX}/${MORIVEL_HACK_DIR}/morivel\")
  message(STATUS \"Installing: \${bin}/morivel -> \${target}\")
  file(MAKE_DIRECTORY \"\${bin}\")
  file(CREATE_LINK \"\${target}\" \"\${bin}/morivel\" SYMBOLIC)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${bin}/morivel\")
")
install(FILES ${desktop}/morivel.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/xscreensaver/config)
install(FILES ${desktop}/morivel.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${desktop}/morivel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${MORIVEL_ICON} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps)
