// Finding and loading the modules.
#include "platform/core/module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <map>
#include <vector>

namespace pf {
namespace {

// Gets a module's interface pointer either from an entry function linked into the program or from
// a shared object opened at run time. For the latter, the name is turned into a file name, the
// candidate folders are tried in order, and the first file whose entry accepts
// MORIVEL_MODULE_VERSION wins. The outcome, good or bad, is kept per name, so a second request
// does not search again.
struct Loaded {
    const void* interface = nullptr;
    std::string error;
};

std::string ProgramFolder() {
    std::vector<char> path(4096);
    // readlink adds no terminator, so the returned length alone bounds the string.
    ssize_t n = readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (n <= 0) return {};
    std::string program(path.data(), std::size_t(n));
    std::size_t slash = program.rfind('/');
    return slash == std::string::npos ? std::string() : program.substr(0, slash);
}

// Cuts the last component: "/usr/bin" gives "/usr", and "/usr" gives an empty string, which ends
// the climb in Places.
std::string Parent(const std::string& folder) {
    std::size_t slash = folder.rfind('/');
    return slash == std::string::npos || slash == 0 ? std::string() : folder.substr(0, slash);
}

// Beside the program (the build tree); then lib/morivel under the folders the
// program may be installed in (bin/ or libexec/xscreensaver/ of a prefix);
// then under the configured prefix.
std::vector<std::string> Places(const std::string& file) {
    std::vector<std::string> places;
    std::string folder = ProgramFolder();
    if (!folder.empty()) {
        places.push_back(folder + "/" + file);
        std::string up = folder;
        for (int level = 0; level < 2 && !(up = Parent(up)).empty(); ++level)
            places.push_back(up + "/" MORIVEL_MODULE_SUBDIR "/" + file);
    }
    places.push_back(MORIVEL_MODULE_FULLDIR "/" + file);
    return places;
}

Loaded Load(const std::string& name) {
    Loaded result;
    const std::string file = "morivel-" + name + ".so";
    std::string reasons;
    for (const std::string& place : Places(file)) {
        if (access(place.c_str(), F_OK) != 0) continue;
        void* handle = dlopen(place.c_str(), RTLD_LAZY | RTLD_LOCAL);
        if (!handle) {
            const char* why = dlerror();
            // A later failure replaces an earlier one, so the final message tells of the last file
            // that was found but could not be used.
            reasons = why ? why : place;
            continue;
        }
        const std::string symbol = "morivel_" + name + "_module";
        auto entry = reinterpret_cast<ModuleEntry>(dlsym(handle, symbol.c_str()));
        // A null from the entry counts as a refusal of this version, and the search goes on to the
        // next place.
        result.interface = entry ? entry(MORIVEL_MODULE_VERSION) : nullptr;
        if (result.interface) return result;
        reasons = place + " is not from this build";
    }
    result.error = "cannot load the module " + file + ": " +
                   (reasons.empty() ? "not found beside the program, in " MORIVEL_MODULE_SUBDIR " under its prefix, nor in " MORIVEL_MODULE_FULLDIR
                                    : reasons);
    return result;
}

}  // namespace

const void* LoadModule(const std::string& name, ModuleEntry linked, std::string& error) {
    if (linked) return linked(MORIVEL_MODULE_VERSION);
    // The map is never destroyed, so the strings and pointers in it outlast static destruction.
    static auto& loaded = *new std::map<std::string, Loaded>;
    auto found = loaded.find(name);
    if (found == loaded.end()) found = loaded.emplace(name, Load(name)).first;
    error = found->second.error;
    return found->second.interface;
}

}  // namespace pf
