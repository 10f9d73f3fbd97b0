// The program's handles and window settings, and the calls into the groups above.
#include "el/system/program_state.h"

#include "el/system/system_internal.h"

ProgramState Program;

namespace elSystem {

constinit UpwardCalls Upward;

}  // namespace elSystem
