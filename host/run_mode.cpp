// The run mode and the saver's own options, from the argument text.
#include "host/saver.h"

// Works out what the argument text asks for. ReadSaverOptions resets Saver.ShowFps, sets it when
// its option is present and strips that word; RunModeOf then looks at the second character of what
// is left. Stripping has to come first: "-fps /p" becomes "/p", a preview, whereas unstripped its
// 'f' would select the saver.
SaverState Saver;

RunMode RunModeOf(const char* text) {
    if (!text || !text[0] || !text[1]) return RunMode::Saver;
    switch (text[1]) {
    case 'p':
    case 'P': return RunMode::Preview;
    case 'c':
    case 'C': return RunMode::Configure;
    default: return RunMode::Saver;
    }
}

std::string ReadSaverOptions(const char* argumentText) {
    std::string text = argumentText ? argumentText : "";
    Saver.ShowFps = 0;
    std::string rest;
    bool found = false;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        std::string word = text.substr(start, end - start);
        if (word == "-fps" || word == "--fps") {
            Saver.ShowFps = 1;
            found = true;
        } else if (!word.empty()) {
            if (!rest.empty()) rest += ' ';
            rest += word;
        }
        start = end + 1;
    }
    // Without an option the text goes back untouched, original spacing included.
    return found ? rest : text;
}

bool CreatesNothing(const char* commandLine) {
    return RunModeOf(ReadSaverOptions(commandLine).c_str()) == RunMode::Preview;
}
