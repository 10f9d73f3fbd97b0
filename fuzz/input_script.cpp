// The --input script reader on any text: a script parses or gives one line
// naming where it stops, and every number is read as the README writes it.
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/targets.h"
#include "platform/core/system/input_script.h"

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
        const long read[] = {e.frame, 0, e.a, e.b, e.c, e.d};  // word 1 is the event's name
        for (std::size_t i = 0; i < w.size() && i < 6; ++i)
            if (i != 1 && Written(w[i]) != read[i])
                Fail("input_script", "'" + w[i] + "' read as " + std::to_string(read[i]));
        if (e.frame < 0) Fail("input_script", "a frame before the first");
    }
    if (next != events.size()) Fail("input_script", "more events than lines");
    return 0;
}

}  // namespace fuzz
