// Finding and loading the modules.
#include "platform/core/system/module.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <map>
#include <vector>

namespace pf {
namespace {

struct Loaded {
    const void* interface = nullptr;
    std::string error;
};

std::string ProgramFolder() {
    std::vector<char> path(4096);
    ssize_t n = readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (n <= 0) return {};
    std::string program(path.data(), std::size_t(n));
    std::size_t slash = program.rfind('/');
    return slash == std::string::npos ? std::string() : program.substr(0, slash);
}

std::string Parent(const std::string& folder) {
    std::size_t slash = folder.rfind('/');
    return slash == std::string::npos || slash == 0 ? std::string() : folder.substr(0, slash);
}

// The folders the dynamic loader would search from the object that holds the
// platform (its run path, LD_LIBRARY_PATH, the system's folders): the package
// puts the modules' folder there, as the run path of libel.so and of a
// program linked with libel.a. Asked of the loader, which also expands
// $ORIGIN; dlopen by a bare name would do the same search, but not from under
// a sanitizer, which makes itself the caller.
std::vector<std::string> LoaderFolders() {
    std::vector<std::string> folders;
    Dl_info info;
    link_map* map = nullptr;
    if (!dladdr1(reinterpret_cast<void*>(&LoadModule), &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) ||
        !map)
        return folders;
    Dl_serinfo size;
    if (dlinfo(map, RTLD_DI_SERINFOSIZE, &size) != 0) return folders;
    std::vector<char> buffer(size.dls_size);
    auto* paths = reinterpret_cast<Dl_serinfo*>(buffer.data());
    *paths = size;
    if (dlinfo(map, RTLD_DI_SERINFO, paths) != 0) return folders;
    for (unsigned i = 0; i < paths->dls_cnt; ++i) folders.emplace_back(paths->dls_serpath[i].dls_name);
    return folders;
}

// Beside the program (the build tree); then along the loader's search path;
// then lib/el under the folders the program may be installed in (bin/ or
// libexec/xscreensaver/ of a prefix); then under the configured prefix.
std::vector<std::string> Places(const std::string& file) {
    std::vector<std::string> places;
    std::string folder = ProgramFolder();
    if (!folder.empty()) places.push_back(folder + "/" + file);
    for (const std::string& searched : LoaderFolders()) places.push_back(searched + "/" + file);
    if (!folder.empty()) {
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
            reasons = why ? why : place;
            continue;
        }
        const std::string symbol = "morivel_" + name + "_module";
        auto entry = reinterpret_cast<ModuleEntry>(dlsym(handle, symbol.c_str()));
        result.interface = entry ? entry(MORIVEL_MODULE_VERSION) : nullptr;
        if (result.interface) return result;
        reasons = place + " is not from this build";
    }
    result.error = "cannot load the module " + file + ": " +
                   (reasons.empty() ? "not found beside the program, on its library search path, in " MORIVEL_MODULE_SUBDIR
                                      " under its prefix, nor in " MORIVEL_MODULE_FULLDIR
                                    : reasons);
    return result;
}

}  // namespace

const void* LoadModule(const std::string& name, ModuleEntry linked, std::string& error) {
    if (linked) return linked(MORIVEL_MODULE_VERSION);
    static auto& loaded = *new std::map<std::string, Loaded>;
    auto found = loaded.find(name);
    if (found == loaded.end()) found = loaded.emplace(name, Load(name)).first;
    error = found->second.error;
    return found->second.interface;
}

}  // namespace pf
