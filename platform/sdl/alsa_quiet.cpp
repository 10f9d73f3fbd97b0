// Silencing ALSA through its error handler, found at run time: SDL loads the
// library itself, by the same name, and so gets the same copy.
#include "platform/sdl/alsa_quiet.h"

#include <dlfcn.h>

namespace pf::sdl {
namespace {

using ErrorHandler = void (*)(const char* file, int line, const char* function, int err,
                              const char* format, ...);
using SetErrorHandler = int (*)(ErrorHandler);

extern "C" void Silent(const char*, int, const char*, int, const char*, ...) {}

SetErrorHandler Setter(void* library) {
    return library ? reinterpret_cast<SetErrorHandler>(dlsym(library, "snd_lib_error_set_handler"))
                   : nullptr;
}

}  // namespace

QuietAlsa::QuietAlsa() : library_(dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL)) {
    if (SetErrorHandler set = Setter(library_)) set(Silent);
}

QuietAlsa::~QuietAlsa() {
    if (SetErrorHandler set = Setter(library_)) set(nullptr);  // ALSA's own printing again
    if (library_) dlclose(library_);
}

}  // namespace pf::sdl
