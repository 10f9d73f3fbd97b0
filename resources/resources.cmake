# The program's resources: committed BMP, icon and WAVE files embedded as byte
# arrays, plus the sources that register them.
file(GLOB pictures CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/*.bmp
  ${CMAKE_SOURCE_DIR}/resources/*.ico ${CMAKE_SOURCE_DIR}/resources/*.wav)
set(embedded)
foreach(picture ${pictures})
  get_filename_component(name ${picture} NAME)
  string(MAKE_C_IDENTIFIER ${name} id)
  set(out ${CMAKE_BINARY_DIR}/resources/embed_${id}.cpp)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DIN=${picture} -DOUT=${out} -DID=${id}
            -P ${CMAKE_SOURCE_DIR}/tools/embed.cmake
    DEPENDS ${picture} ${CMAKE_SOURCE_DIR}/tools/embed.cmake VERBATIM)
  list(APPEND embedded ${out})
endforeach()
set(MORIVEL_EMBEDDED ${embedded})
