// The running program's own file.
#pragma once
#include <string>

namespace pf {

// Its absolute path in UTF-8, read once; empty when the system does not tell it.
const std::string& ProgramFile();

}  // namespace pf
