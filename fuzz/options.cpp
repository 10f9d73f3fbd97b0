// The option parser on any argument list: the input is the arguments, each
// ended by a 0 byte. Options parse or give one line beginning "morivel: ",
// and the argument text that is left reaches the run mode.
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/targets.h"
#include "host/saver.h"
#include "platform/run.h"
#include "platform/testing.h"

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

    // The saver's own option, which the platform hands on.
    static constexpr pf::ProgramOption own[] = {{"fps", nullptr, true}, {nullptr, nullptr, false}};
    pf::Options options;
    std::string rest, error;
    bool done = false;
    if (!pf::ParseOptions(int(words.size()), argv.data(), options, rest, error, done,
                          {.name = "morivel", .options = own})) {
        if (error.rfind("morivel: ", 0) != 0 || error.find('\n') != std::string::npos)
            Fail("options", "the error is not one line: " + error);
        return 0;
    }
    if (done) return 0;  // --help or --version ends the parse
    if (options.frames == 0 || options.tickStep > 100000) Fail("options", "a value out of its range");
    // Numbers as the README writes them, the last of each option counting, in
    // argument lists of "--name=value" words and flags only (a value may also
    // be the next word, which this does not follow).
    const struct {
        const char* name;
        long long value;
    } numbers[] = {
        {"--frames=", options.frames},        {"--tick=", options.tickStep},
        {"--tick-start=", options.tickStart}, {"--epoch=", options.epoch},
        {"--window-id=", (long long)options.windowId},
    };
    std::size_t end = 1;
    for (; end < words.size() && words[end].rfind("--", 0) == 0 && words[end] != "--"; ++end)
        if (words[end].find('=') == std::string::npos && words[end] != "--root" && words[end] != "--fps")
            return 0;
    if (end < words.size() && words[end].rfind("-", 0) == 0) return 0;  // one-dash forms follow
    for (const auto& n : numbers) {
        const std::string* last = nullptr;
        for (std::size_t i = 1; i < end; ++i)
            if (words[i].rfind(n.name, 0) == 0) last = &words[i];
        if (last && Written(last->substr(std::strlen(n.name))) != n.value)
            Fail("options", *last + " read as " + std::to_string(n.value));
    }
    std::string commandLine = pf::Utf8ToSjis(rest.c_str());
    RunModeOf(ReadSaverOptions(commandLine.c_str()).c_str());
    return 0;
}

}  // namespace fuzz
