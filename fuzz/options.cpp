// The option parser on any argument list: the input is the arguments, each
// ended by a 0 byte. Options parse or give one line beginning "morivel: ",
// and the argument text that is left reaches the run mode.
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/targets.h"
#include "host/host_state.h"
#include "platform/run.h"

namespace fuzz {

int Options(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> words = {"morivel"};
    std::string word;
    for (std::size_t i = 0; i < size && words.size() < 64; ++i) {
        if (data[i] == 0) {
            words.push_back(word);
            word.clear();
        } else {
            word.push_back(char(data[i]));
        }
    }
    if (!word.empty() && words.size() < 64) words.push_back(word);
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    pf::Options options;
    std::string rest, error;
    bool done = false;
    if (!pf::ParseOptions(int(words.size()), argv.data(), options, rest, error, done)) {
        if (error.rfind("morivel: ", 0) != 0 || error.find('\n') != std::string::npos)
            Fail("options", "the error is not one line: " + error);
        return 0;
    }
    if (done) return 0;  // --help or --version ends the parse
    if (options.frames == 0 || options.tickStep > 100000) Fail("options", "a value out of its range");
    // Numbers as the README writes them, the last of each option counting:
    // "--name=value" or "--name value", and for the window id also with one
    // dash, as screen-saver hosts write it. The options end where a word is
    // none of them.
    const struct {
        const char* name;
        long long value;
        bool oneDash;
    } numbers[] = {
        {"frames", options.frames, false},        {"tick", options.tickStep, false},
        {"tick-start", options.tickStart, false}, {"epoch", options.epoch, false},
        {"window-id", (long long)options.windowId, true},
    };
    auto optionWord = [](const std::string& w) {
        return (w.rfind("--", 0) == 0 && w != "--") || w == "-root" || w == "-h" || w == "-fps" ||
               w.rfind("-window-id", 0) == 0;
    };
    for (const auto& n : numbers) {
        std::string value;
        bool given = false;
        for (std::size_t i = 1; i < words.size() && optionWord(words[i]); ++i) {
            for (const std::string dashes : {"--", "-"}) {
                if (dashes == "-" && !n.oneDash) continue;
                const std::string name = dashes + n.name;
                if (words[i].rfind(name + "=", 0) == 0) {
                    value = words[i].substr(name.size() + 1);
                    given = true;
                } else if (words[i] == name && i + 1 < words.size()) {
                    value = words[++i];
                    given = true;
                    break;
                }
            }
        }
        if (given && Written(value) != n.value)
            Fail("options", std::string(n.name) + " " + value + " read as " + std::to_string(n.value));
    }
    std::string commandLine = pf::Utf8ToSjis(rest.c_str());
    RunModeOf(commandLine.c_str());
    return 0;
}

}  // namespace fuzz
