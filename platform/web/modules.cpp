// The web build has no modules to load: the engines it needs are linked in.
#include "platform/core/system/module.h"

namespace pf {

const void* LoadModule(const std::string& name, ModuleEntry linked, std::string& error) {
    if (linked) return linked(EL_MODULE_VERSION);
    error = "the module " + name + " is not part of the web build";
    return nullptr;
}

}  // namespace pf
