# The library el: elSystem, elInput, elDraw, elSound, the sprite fonts and the
# host pieces a program runs on (el/), with the platform layer and its
# backends inside, as a static library (libel.a) and a shared one (libel.so
# with its SONAME). Its public headers are the list EL_PUBLIC_HEADERS below;
# the build copies them to include/el/ for installing (public_headers.cmake).
#
# Targets: el_objects (the library's own objects, el_sources), el (shared),
# el_archive (static) and el_static, which links the archive whole into a
# program and exports its functions, for the modules the platform loads
# (also what the saver and the tests link).

include(GNUInstallDirs)

# The platform as the library takes it in: its static libraries (their objects
# go into both libraries), the pkg-config modules and the other libraries they
# link, gathered from the platform's link interface.
set(EL_PLATFORM_ARCHIVES)
set(EL_PKG_MODULES)
set(EL_PLAIN_LIBRARIES)
set(pending pf)
set(seen)
while(pending)
  list(POP_FRONT pending item)
  string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
  if(item IN_LIST seen)
    continue()
  endif()
  list(APPEND seen "${item}")
  if(item MATCHES "^PkgConfig::(.+)$")
    get_property(module GLOBAL PROPERTY EL_PKG_MODULE_${CMAKE_MATCH_1})
    if(NOT module)
      message(FATAL_ERROR "the platform links ${item}, which was not found through el_find_pkg")
    endif()
    list(APPEND EL_PKG_MODULES ${module})
  elseif(TARGET "${item}")
    get_target_property(type "${item}" TYPE)
    get_target_property(imported "${item}" IMPORTED)
    if(type STREQUAL "STATIC_LIBRARY" AND NOT imported)
      list(APPEND EL_PLATFORM_ARCHIVES "${item}")
    endif()
    get_target_property(links "${item}" INTERFACE_LINK_LIBRARIES)
    if(links)
      list(APPEND pending ${links})
    endif()
  elseif(item)
    list(APPEND EL_PLAIN_LIBRARIES "${item}")
  endif()
endwhile()
list(REMOVE_DUPLICATES EL_PKG_MODULES)

add_library(el_objects OBJECT ${el_sources})
target_include_directories(el_objects PRIVATE ${EL_API_VIEW})
target_link_libraries(el_objects PUBLIC pf)

set(platform_objects)
set(platform_whole)
foreach(archive ${EL_PLATFORM_ARCHIVES})
  list(APPEND platform_objects $<TARGET_OBJECTS:${archive}>)
  list(APPEND platform_whole "$<LINK_LIBRARY:WHOLE_ARCHIVE,${archive}>")
endforeach()

add_library(el SHARED $<TARGET_OBJECTS:el_objects>)
target_link_libraries(el PRIVATE ${platform_whole})
# The modules are looked for along the library's own search path.
file(RELATIVE_PATH module_dir /prefix/${CMAKE_INSTALL_LIBDIR} /prefix/${EL_MODULE_DIR})
set_target_properties(el PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR}
  INSTALL_RPATH "$ORIGIN/${module_dir}" BUILD_WITH_INSTALL_RPATH ON)

add_library(el_archive STATIC $<TARGET_OBJECTS:el_objects> ${platform_objects})
set_target_properties(el_archive PROPERTIES OUTPUT_NAME el)
# In the tree the platform's usage requirements come with it; the installed
# package gives the static library its dependencies in elConfig.cmake.
target_link_libraries(el_archive PUBLIC $<BUILD_INTERFACE:pf>)

# A module calls whatever of the platform it needs: a program with the static
# library has all of it, exported, and the installed modules' folder on its
# search path (where the platform looks for them).
add_library(el_static INTERFACE)
target_link_libraries(el_static INTERFACE "$<BUILD_INTERFACE:$<LINK_LIBRARY:WHOLE_ARCHIVE,el_archive>>"
  "$<INSTALL_INTERFACE:$<LINK_LIBRARY:WHOLE_ARCHIVE,el::el_archive>>")
target_link_options(el_static INTERFACE "$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:$<BUILD_INTERFACE:${EL_PROGRAM_EXPORTS}>;$<INSTALL_INTERFACE:LINKER:--export-dynamic;LINKER:-rpath,$<INSTALL_PREFIX>/${EL_MODULE_DIR}>>")

# What a program on the library compiles with: the installed headers (the
# source tree in the build) and the language level. Nothing else: a game's
# code page is its own (elSystem::Sjis, or el_shift_jis in elConfig.cmake).
foreach(library el el_static)
  target_include_directories(${library} INTERFACE
    $<BUILD_INTERFACE:${EL_API_VIEW}> $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  target_compile_features(${library} INTERFACE cxx_std_20)
endforeach()

# The public headers: what a game calls, all of it reached from el/el.h. They
# are copied for installing with their platform includes under el/
# (include/el/platform/...). Every other header (each group's internal
# header, the blitters' kernels, the platform's core, backends and test
# hooks) stays inside the library.
set(EL_PUBLIC_HEADERS
  el/el.h
  el/system/elSystem.h el/system/program_state.h el/system/clock.h el/system/input.h
  el/system/joystick.h el/system/message_box.h el/system/paths.h el/system/sjis.h el/system/sjis_table.h
  el/sound/elSound.h el/sound/sound.h el/sound/midi.h
  el/draw/elDraw.h el/draw/display.h el/draw/display_input.h el/draw/fade_level.h
  el/draw/objects.h el/draw/blit.h el/draw/present.h el/draw/raster.h el/draw/soft_blit.h
  el/draw/transform_blit.h el/draw/screen_effects.h el/draw/text.h el/draw/shapes.h
  el/fonts/big_font.h el/fonts/prop_font.h el/fonts/keyboard_banner.h
  el/app/host_state.h el/app/program.h el/app/window_proc.h el/app/dialog_host.h el/app/quit.h
  platform/types.h platform/sdk.h platform/messages.h platform/window.h platform/dialog.h
  platform/system.h platform/run.h platform/resources.h platform/ddraw.h platform/gdi.h
  platform/dsound.h platform/playsound.h platform/mci.h platform/joystick.h)
list(TRANSFORM EL_PUBLIC_HEADERS PREPEND ${CMAKE_SOURCE_DIR}/ OUTPUT_VARIABLE header_sources)
set(EL_HEADER_DIR ${CMAKE_BINARY_DIR}/include)
add_custom_command(OUTPUT ${EL_HEADER_DIR}/el/el.h
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DOUT_DIR=${EL_HEADER_DIR}
          "-DHEADERS=${EL_PUBLIC_HEADERS}" -P ${CMAKE_SOURCE_DIR}/cmake/public_headers.cmake
  DEPENDS ${header_sources} ${CMAKE_SOURCE_DIR}/cmake/public_headers.cmake VERBATIM)
add_custom_target(el_headers ALL DEPENDS ${EL_HEADER_DIR}/el/el.h)

# The reference (make docs): Doxygen over the public headers as installed;
# an undocumented public name fails it.
find_program(DOXYGEN doxygen)
set(DOCS_OUTPUT ${CMAKE_BINARY_DIR}/docs)
configure_file(${CMAKE_SOURCE_DIR}/docs/Doxyfile.in ${CMAKE_BINARY_DIR}/Doxyfile @ONLY)
if(DOXYGEN)
  add_custom_target(docs COMMAND ${DOXYGEN} ${CMAKE_BINARY_DIR}/Doxyfile
    DEPENDS el_headers WORKING_DIRECTORY ${CMAKE_BINARY_DIR} VERBATIM)
endif()

# The library's sample data: the proportional font's picture, a sound and a
# MIDI piece, next to the programs in the build (where the library looks for
# files) and installed to share/el.
set(EL_DATA_FILES ${CMAKE_SOURCE_DIR}/resources/propfont.bmp
  ${CMAKE_SOURCE_DIR}/resources/sample.wav ${CMAKE_SOURCE_DIR}/resources/sample.mid)
foreach(file ${EL_DATA_FILES})
  configure_file(${file} ${CMAKE_BINARY_DIR} COPYONLY)
endforeach()
