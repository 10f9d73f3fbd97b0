// The --input script reader on any text: a script parses or gives one line
// naming where it stops, and every event it gives is in range.
#include <string>
#include <vector>

#include "fuzz/targets.h"
#include "platform/headless/input_script.h"

namespace fuzz {

int InputScript(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<pf::ScriptEvent> events;
    std::string error;
    if (!pf::ParseInputScript(text, "fuzz", events, error)) {
        if (error.rfind("fuzz:", 0) != 0 || error.find('\n') != std::string::npos)
            Fail("input_script", "the error is not one line naming the script: " + error);
        return 0;
    }
    for (const pf::ScriptEvent& e : events) {
        if (e.frame < 0 || e.a < -32768 || e.a > 65535 || e.b < -32768 || e.b > 32767)
            Fail("input_script", "event out of range");
    }
    return 0;
}

}  // namespace fuzz
