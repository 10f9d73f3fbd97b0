# Include folders that show only parts of the source tree, as symbolic links
# in the build, so that a file can include only what its target may use:
#   EL_PLATFORM_VIEW  the platform's interface (platform/*.h)
#   EL_API_VIEW       the library and the platform's interface: the library's
#                     own sources and every program on it
#   EL_CORE_VIEW      the platform's interface and its core (platform/core/):
#                     the core; el_backend_view adds a backend's or module's
#                     own folder
#   EL_SAVER_VIEW     the API and the saver's host/, show/ and resources/
# The tests, benchmarks, tools, examples and fuzz targets see the whole tree.
# Which group of el/ may include which is checked by the test
# Layers.IncludesRunOneWay (tests/check_layers.cmake).

function(el_include_view var)
  set(dir ${CMAKE_BINARY_DIR}/include-views/${var})
  foreach(part ${ARGN})
    set(link ${dir}/${part})
    if(IS_SYMLINK ${link})
      file(REMOVE ${link})
    endif()
    get_filename_component(parent ${link} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${part} ${link} SYMBOLIC)
  endforeach()
  set(${var} ${dir} PARENT_SCOPE)
endfunction()

file(GLOB platform_interface CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}
  ${CMAKE_SOURCE_DIR}/platform/*.h)
list(REMOVE_ITEM platform_interface platform/testing.h)
el_include_view(EL_PLATFORM_VIEW ${platform_interface})
el_include_view(EL_API_VIEW el ${platform_interface})
el_include_view(EL_CORE_VIEW platform/core platform/testing.h ${platform_interface})
el_include_view(EL_SAVER_VIEW el host show resources ${platform_interface})

# The view of a backend or module in platform/<name>/: the core's and its own.
function(el_backend_view var name)
  el_include_view(EL_BACKEND_VIEW_${name} platform/core platform/testing.h platform/${name}
    ${platform_interface})
  set(${var} ${EL_BACKEND_VIEW_${name}} PARENT_SCOPE)
endfunction()
