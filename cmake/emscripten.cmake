# The web build with Debian's emscripten (cmake/web.cmake): the saver, the
# gallery and the example game as pages with their .js and .wasm.
#   cmake -S . -B build-web -DCMAKE_TOOLCHAIN_FILE=cmake/emscripten.cmake
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
