// The entry of the module "pango".
#include "platform/core/system/module.h"
#include "platform/core/draw/pango_module.h"
#include "platform/pango/parts.h"

namespace {

const pf::PangoModule pango{&pf::pango::TheEngine(), pf::pango::NewCairoCanvas};

}  // namespace

EL_MODULE_ENTRY(pango, pango)
