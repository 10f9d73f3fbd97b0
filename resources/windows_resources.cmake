# The resource script of the Windows build. It is kept in UTF-8 like every
# source and converted to Shift-JIS, the code page it declares, for windres.
set(rc_source ${CMAKE_SOURCE_DIR}/resources/morivel.rc)
set(MORIVEL_RESOURCE_SCRIPT ${CMAKE_BINARY_DIR}/resources/morivel.rc)
file(GLOB pictures CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/*.bmp
  ${CMAKE_SOURCE_DIR}/resources/*.ico)
add_custom_command(OUTPUT ${MORIVEL_RESOURCE_SCRIPT}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/resources
  COMMAND iconv -f UTF-8 -t CP932 -o ${MORIVEL_RESOURCE_SCRIPT} ${rc_source}
  DEPENDS ${rc_source} VERBATIM)
set_source_files_properties(${MORIVEL_RESOURCE_SCRIPT} PROPERTIES OBJECT_DEPENDS "${pictures}")
enable_language(RC)
set(CMAKE_RC_FLAGS "${CMAKE_RC_FLAGS} -I ${CMAKE_SOURCE_DIR}/resources")
