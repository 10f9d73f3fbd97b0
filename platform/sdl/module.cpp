// The entry of the module "sdl": the desktop backend.
#include "platform/core/system/module.h"
#include "platform/sdl/desktop_backend.h"

namespace {

const pf::DesktopModule desktop{pf::sdl::MakeDesktopBackend};

}  // namespace

EL_MODULE_ENTRY(sdl, desktop)
