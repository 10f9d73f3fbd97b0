# The web build: the library over the platform's core and its web backend
# (platform/web), compiled to WebAssembly, and three pages in the build
# folder: morivel.html (the saver), gallery.html and typing.html, each with
# its .js and .wasm, the page's shared script and style, and the fonts the
# browser draws device-context text with.

find_package(Python3 REQUIRED COMPONENTS Interpreter)

# The linker's JavaScript optimiser needs the packaged node modules (acorn).
set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")

# The compiler cannot set the execution character set: sources whose string
# literals hold other than ASCII are compiled from copies with those
# characters as Shift-JIS escapes (tools/sjis_literals.py), headers too, found
# before the originals.
set(WEB_SJIS_DIR ${CMAKE_BINARY_DIR}/sjis)
function(web_literal_sources out)
  set(result)
  foreach(source ${ARGN})
    if(NOT EXISTS ${source})  # generated
      list(APPEND result ${source})
      continue()
    endif()
    file(READ ${source} text)
    string(REGEX MATCH "[^\t\r\n -~]" wide "${text}")
    if(wide STREQUAL "")
      list(APPEND result ${source})
      continue()
    endif()
    file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${source})
    set(copy ${WEB_SJIS_DIR}/${relative})
    get_filename_component(folder ${copy} DIRECTORY)
    add_custom_command(OUTPUT ${copy}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
      COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/sjis_literals.py ${source} ${copy}
      DEPENDS ${source} ${CMAKE_SOURCE_DIR}/tools/sjis_literals.py VERBATIM)
    list(APPEND result ${copy})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE web_headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/el/*.h ${CMAKE_SOURCE_DIR}/platform/*.h
  ${CMAKE_SOURCE_DIR}/host/*.h ${CMAKE_SOURCE_DIR}/show/*.h ${CMAKE_SOURCE_DIR}/resources/*.h
  ${CMAKE_SOURCE_DIR}/examples/*.h)
web_literal_sources(web_headers ${web_headers})
list(FILTER web_headers INCLUDE REGEX "^${WEB_SJIS_DIR}/")
add_custom_target(web_headers DEPENDS ${web_headers})

# The web build sees the whole tree, its converted copies first.
include_directories(${WEB_SJIS_DIR} ${CMAKE_SOURCE_DIR})
# The vector code's SSE2 forms, which the compiler translates (platform/cpu.h).
add_compile_options(-Wall -Wextra -Wno-unused-parameter -msimd128 -msse2)

# The platform: the core and the web backend.
file(GLOB web_platform CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/core/*/*.cpp
  ${CMAKE_SOURCE_DIR}/platform/headless/*.cpp ${CMAKE_SOURCE_DIR}/platform/web/*.cpp)
# The web backend has its own loader of modules and text conversion.
list(REMOVE_ITEM web_platform ${CMAKE_SOURCE_DIR}/platform/core/system/module.cpp
  ${CMAKE_SOURCE_DIR}/platform/core/system/charset_iconv.cpp)
set(web_el ${el_sources})
file(GLOB resource_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/*.cpp)
include(resources/resources.cmake)
web_literal_sources(web_library_sources ${web_platform} ${web_el})
add_library(el_web STATIC ${web_library_sources})
add_dependencies(el_web web_headers)
target_compile_definitions(el_web PRIVATE EL_MODULE_SUBDIR="" EL_MODULE_BUILD_DIR="")

set(WEB_PAGE_DIR ${CMAKE_SOURCE_DIR}/platform/web/page)
# Data starts above 64 KiB, as on Windows: the platform tells names from
# numbers (MAKEINTRESOURCE) by the address.
set(web_link_options -sGLOBAL_BASE=65536
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  "-sASYNCIFY_IMPORTS=['web_sleep','web_wait_events','web_show_frame','web_load_font']"
  -sMODULARIZE -sINVOKE_RUN=0 -sEXPORTED_FUNCTIONS=_main,_malloc -sALLOW_MEMORY_GROWTH -sINITIAL_MEMORY=33554432
  -sENVIRONMENT=web -sFILESYSTEM -sFORCE_FILESYSTEM -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=FS,IDBFS,ENV,ccall,allocateUTF8
  --js-library=${WEB_PAGE_DIR}/library.js)

# A page: the program as NAME.js and NAME.wasm, with the files it reads from
# its folder built in, and NAME.html.
function(web_page name title)
  cmake_parse_arguments(PARSE_ARGV 2 page "" "" "SOURCES;FILES")
  web_literal_sources(sources ${page_SOURCES})
  add_executable(${name} ${sources})
  add_dependencies(${name} web_headers)
  target_link_libraries(${name} PRIVATE el_web)
  set(embed)
  foreach(file ${page_FILES})
    get_filename_component(leaf ${file} NAME)
    list(APPEND embed "SHELL:--embed-file ${file}@/app/${leaf}")
  endforeach()
  target_link_options(${name} PRIVATE ${web_link_options} -sEXPORT_NAME=morivel_${name} ${embed})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}
    LINK_DEPENDS "${WEB_PAGE_DIR}/library.js;${page_FILES}")
  set(PAGE_NAME ${name})
  set(PAGE_TITLE ${title})
  configure_file(${WEB_PAGE_DIR}/page.html.in ${CMAKE_BINARY_DIR}/${name}.html @ONLY)
endfunction()

web_page(morivel "MORIVEL" SOURCES ${CMAKE_SOURCE_DIR}/host/main.cpp ${saver_sources}
  ${resource_sources} ${MORIVEL_EMBEDDED})
file(GLOB gallery_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/examples/gallery/*.cpp
  ${CMAKE_SOURCE_DIR}/examples/gallery/pages/*.cpp)
web_page(gallery "MORIVEL gallery" SOURCES ${gallery_sources} FILES ${CMAKE_SOURCE_DIR}/resources/propfont.bmp)
web_page(typing "TYPING" SOURCES ${CMAKE_SOURCE_DIR}/examples/typing/typing.cpp
  FILES ${CMAKE_SOURCE_DIR}/resources/propfont.bmp ${CMAKE_SOURCE_DIR}/resources/sample.wav
  ${CMAKE_SOURCE_DIR}/resources/sample.mid)

# What every page shares, and the fonts, next to the pages.
foreach(file page.js page.css)
  configure_file(${WEB_PAGE_DIR}/${file} ${CMAKE_BINARY_DIR}/${file} COPYONLY)
endforeach()
set(WEB_FONTS ${CMAKE_BINARY_DIR}/fonts)
file(MAKE_DIRECTORY ${WEB_FONTS})
foreach(font gothic/ipag.ttf gothic/ipagp.ttf mincho/ipam.ttf mincho/ipamp.ttf)
  get_filename_component(leaf ${font} NAME)
  configure_file(/usr/share/fonts/opentype/ipafont-${font} ${WEB_FONTS}/${leaf} COPYONLY)
endforeach()
