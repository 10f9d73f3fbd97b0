// The --input script reader on any text: a script parses or gives one line
// naming where it stops, and every event it gives is in range.
#include <cstdlib>
#include <sstream>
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
    // Each event's numbers as the script wrote them: decimal, or hex after 0x.
    std::size_t next = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line.substr(0, line.find('#')));
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) continue;
        if (next >= events.size()) Fail("input_script", "fewer events than lines");
        const pf::ScriptEvent& e = events[next++];
        for (std::size_t i = 0; i < w.size() && i < 4; ++i) {
            if (i == 1) continue;  // the event's name
            long read = i == 0 ? e.frame : i == 2 ? e.a : e.b;
            if (Written(w[i]) != read) Fail("input_script", "'" + w[i] + "' read as " + std::to_string(read));
        }
        if (e.frame < 0 || e.a < -32768 || e.a > 65535 || e.b < -32768 || e.b > 32767)
            Fail("input_script", "event out of range");
    }
    if (next != events.size()) Fail("input_script", "more events than lines");
    return 0;
}

}  // namespace fuzz
