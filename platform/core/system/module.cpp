// Finding and loading the modules.
#include "platform/core/system/module.h"

#include <dlfcn.h>
#include <link.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <vector>

#include "platform/core/system/program_file.h"

namespace pf {
namespace {

struct Loaded {
    const void* interface = nullptr;
    std::string error;
};

std::string ProgramFolder() {
    const std::string& program = ProgramFile();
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

// The absolute folder of the modules, fixed when the program is built (the
// build's own folder) and again when it is installed: installing writes the
// installed modules' folder over it (tools/module_folder.cpp finds it by the
// mark in front). A copy of the program elsewhere on the machine still finds
// them here.
constexpr std::size_t FolderMark = 18, FolderRoom = 1024;
static_assert(sizeof EL_MODULE_BUILD_DIR <= FolderRoom,
              "the build folder is too long for its room");
__attribute__((used)) volatile char FixedFolder[FolderMark + FolderRoom] =
    "\177el module folder:" EL_MODULE_BUILD_DIR;

std::string FixedModuleFolder() {
    std::string folder;
    for (std::size_t i = FolderMark; i < sizeof FixedFolder && FixedFolder[i]; ++i)
        folder += FixedFolder[i];
    return folder;
}

void AddFolder(std::vector<std::string>& folders, std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (!folder.empty() && std::find(folders.begin(), folders.end(), folder) == folders.end())
        folders.push_back(folder);
}

// The folders of EL_MODULE_PATH (separated by colons; ignored where the
// program runs with more rights than its user); beside the program (the
// build tree); along the loader's search path; lib/el under the folders the
// program may be installed in (bin/ or libexec/xscreensaver/ of a prefix);
// the fixed folder.
std::vector<std::string> Folders() {
    std::vector<std::string> folders;
    if (const char* path = secure_getenv("EL_MODULE_PATH")) {
        for (std::string list = path; !list.empty();) {
            const std::size_t colon = list.find(':');
            AddFolder(folders, list.substr(0, colon));
            list = colon == std::string::npos ? "" : list.substr(colon + 1);
        }
    }
    const std::string program = ProgramFolder();
    AddFolder(folders, program);
    for (const std::string& searched : LoaderFolders()) AddFolder(folders, searched);
    if (!program.empty()) {
        std::string up = program;
        for (int level = 0; level < 2 && !(up = Parent(up)).empty(); ++level)
            AddFolder(folders, up + "/" EL_MODULE_SUBDIR);
    }
    AddFolder(folders, FixedModuleFolder());
    return folders;
}

Loaded Load(const std::string& name) {
    Loaded result;
    const std::string file = "el-" + name + ".so";
    std::string tried, reasons;
    for (const std::string& folder : Folders()) {
        tried += (tried.empty() ? "" : ", ") + folder;
        const std::string place = folder + "/" + file;
        if (access(place.c_str(), F_OK) != 0) continue;
        void* handle = dlopen(place.c_str(), RTLD_LAZY | RTLD_LOCAL);
        if (!handle) {
            const char* why = dlerror();
            reasons += "; " + (why ? std::string(why) : place + " cannot be loaded");
            continue;
        }
        const std::string symbol = "el_" + name + "_module";
        auto entry = reinterpret_cast<ModuleEntry>(dlsym(handle, symbol.c_str()));
        result.interface = entry ? entry(EL_MODULE_VERSION) : nullptr;
        if (result.interface) return result;
        reasons += "; " + place + " is not from this build";
    }
    result.error = "cannot load the module " + file + " (looked in " + tried + reasons +
                   "; EL_MODULE_PATH may name the folder that holds it)";
    return result;
}

}  // namespace

const void* LoadModule(const std::string& name, ModuleEntry linked, std::string& error) {
    if (linked) return linked(EL_MODULE_VERSION);
    static auto& loaded = *new std::map<std::string, Loaded>;
    auto found = loaded.find(name);
    if (found == loaded.end()) found = loaded.emplace(name, Load(name)).first;
    error = found->second.error;
    return found->second.interface;
}

}  // namespace pf
