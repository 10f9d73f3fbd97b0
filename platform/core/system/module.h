// Modules: the parts of the platform that need large libraries (the desktop on
// SDL and X, text and pictures on Pango and Cairo, MIDI on FluidSynth, PNG
// files on libpng) are shared objects loaded at their first need, so that a
// run that needs none of them loads none of those libraries. A module's code
// calls the platform's functions in the program, which exports them.
#pragma once
#include <string>

namespace pf {

// A module's entry gives its interface when the program's platform is the
// one it was built with: the same version, the same interfaces.
using ModuleEntry = const void* (*)(const char* version);

#define EL_MODULE_VERSION "el-" MORIVEL_VERSION_TEXT "/1"

// The interface of the module name ("sdl", "pango", ...): the entry linked
// into the program when there is one (tests and tools link the modules' code),
// else the entry el_<name>_module of el-<name>.so, looked for in
// the folders of EL_MODULE_PATH, beside the program, along the library search
// path of what holds the platform (libel.so or the program), in lib/el under
// the prefix the program is installed in, and last in the modules' folder
// fixed at build and at install time. Loaded once; null with error set (every
// folder tried, and what failed) when it cannot be.
const void* LoadModule(const std::string& name, ModuleEntry linked, std::string& error);

}  // namespace pf

// The entry of a module whose code is linked into the program, or null: for
// the caller of LoadModule, at file scope.
#define EL_MODULE_LINKED(name) \
    extern "C" const void* el_##name##_module(const char* version) __attribute__((weak))

// A module's entry, for the module's own source: defines the C function
// el_<name>_module giving interface (an object with static storage).
#define EL_MODULE_ENTRY(name, interface)                                                   \
    extern "C" __attribute__((visibility("default")))                                      \
    const void* el_##name##_module(const char* version) {                                  \
        return __builtin_strcmp(version, EL_MODULE_VERSION) == 0 ? &(interface) : nullptr; \
    }
