// Stands in until the SDL2 desktop backend is built; delete this file when it lands.
#include "platform/core/backend.h"

namespace pf {

std::unique_ptr<Backend> MakeSdlBackend(const Options&, std::string& error) {
    error = "the desktop backend is not built yet; run with --video=headless";
    return nullptr;
}

}  // namespace pf
