// The platform options: one line of the table per option.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/core/system/options.h"

namespace pf {
namespace {

// Values are decimal; a leading sign, blank or base prefix is refused.
bool ParseDecimal(const std::string& text, unsigned long long max, unsigned long long& out) {
    if (text.empty() || text.size() > 20) return false;
    unsigned long long v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        unsigned digit = unsigned(c - '0');
        if (digit > max || v > (max - digit) / 10) return false;
        v = v * 10 + digit;
    }
    out = v;
    return true;
}

bool ParseFrameList(const std::string& text, std::vector<long>& out) {
    std::vector<long> frames;
    std::size_t start = 0;
    while (true) {
        std::size_t comma = text.find(',', start);
        unsigned long long v;
        if (!ParseDecimal(text.substr(start, comma == std::string::npos ? comma : comma - start),
                          0x7FFFFFFF, v) ||
            v == 0)
            return false;
        frames.push_back(long(v));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    out = frames;
    return true;
}

#ifndef __EMSCRIPTEN__
bool DisplayReachable() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}
#endif

// What parsing gathers besides the options.
struct Parse {
    Options& out;
    bool videoGiven = false;
    bool help = false, version = false;
};

// Stores the value; returns what is wrong with it, or null.
using Apply = const char* (*)(const std::string& value, Parse& p);

enum class Takes { Nothing, Value };

struct OptionSpec {
    const char* name;   // --name
    const char* dash;   // also -dash, as screen-saver hosts write it; null for none
    Takes takes;
    const char* usage;  // the --help line; null for options that only tests use
    Apply apply;
};

// A table laid out by hand.
// clang-format off
constexpr OptionSpec OptionTable[] = {
#ifdef __EMSCRIPTEN__
    {"video", nullptr, Takes::Value, "--video=web|headless     the display (default: the page's canvas)",
     [](const std::string& v, Parse& p) -> const char* {
         if (v != "headless" && v != "web") return "expected headless or web";
#else
    {"video", nullptr, Takes::Value, "--video=sdl|headless     the display (default: sdl when a display is reachable)",
     [](const std::string& v, Parse& p) -> const char* {
         if (v != "headless" && v != "sdl") return "expected headless or sdl";
#endif
         p.out.video = v;
         p.videoGiven = true;
         return nullptr;
     }},
    {"frames", nullptr, Takes::Value, "--frames=N               close after N presented frames",
     [](const std::string& v, Parse& p) -> const char* {
         unsigned long long number;
         if (!ParseDecimal(v, 0x7FFFFFFF, number) || number == 0) return "expected a frame count of 1 or more";
         p.out.frames = long(number);
         return nullptr;
     }},
    {"tick", nullptr, Takes::Value, "--tick=MS                virtual clock: MS milliseconds per presented frame",
     [](const std::string& v, Parse& p) -> const char* {
         unsigned long long number;
         if (!ParseDecimal(v, 100000, number)) return "expected milliseconds per frame (0 to 100000)";
         p.out.virtualClock = true;
         p.out.tickStep = DWORD(number);
         return nullptr;
     }},
    {"tick-start", nullptr, Takes::Value, nullptr,
     [](const std::string& v, Parse& p) -> const char* {
         unsigned long long number;
         if (!ParseDecimal(v, 0xFFFFFFFFull, number)) return "expected a tick count (0 to 4294967295)";
         p.out.tickStart = DWORD(number);
         return nullptr;
     }},
    {"epoch", nullptr, Takes::Value, nullptr,
     [](const std::string& v, Parse& p) -> const char* {
         unsigned long long number;
         if (!ParseDecimal(v, 253402300799ull, number)) return "expected seconds since 1970";
         p.out.epochSet = true;
         p.out.epoch = std::int64_t(number);
         return nullptr;
     }},
    {"windows-dir", nullptr, Takes::Value, "--windows-dir=DIR        the folder that stands in for the Windows directory",
     [](const std::string& v, Parse& p) -> const char* {
         if (v.empty()) return "expected a folder";
         p.out.windowsDir = v;
         return nullptr;
     }},
    {"input", nullptr, Takes::Value, nullptr,
     [](const std::string& v, Parse& p) -> const char* {
         if (v.empty()) return "expected a file";
         p.out.inputFile = v;
         return nullptr;
     }},
    {"msgbox", nullptr, Takes::Value, nullptr,
     [](const std::string& v, Parse& p) -> const char* {
         if (v == "ok") p.out.msgbox = MsgBoxPolicy::Ok;
         else if (v == "yes") p.out.msgbox = MsgBoxPolicy::Yes;
         else if (v == "no") p.out.msgbox = MsgBoxPolicy::No;
         else return "expected ok, yes or no";
         return nullptr;
     }},
    {"msgbox-hold", nullptr, Takes::Value, nullptr,
     [](const std::string& v, Parse& p) -> const char* {
         unsigned long long ms;
         if (!ParseDecimal(v, 3600000, ms)) return "expected milliseconds (0 to 3600000)";
         p.out.msgboxHold = DWORD(ms);
         return nullptr;
     }},
    {"record", nullptr, Takes::Value, "--record=DIR             write every presented frame as DIR/000001.png, ...",
     [](const std::string& v, Parse& p) -> const char* {
         if (v.empty()) return "expected a folder";
         p.out.recordDir = v;
         return nullptr;
     }},
    {"lose-surfaces", nullptr, Takes::Value, nullptr,
     [](const std::string& v, Parse& p) -> const char* {
         return ParseFrameList(v, p.out.loseSurfacesAfter) ? nullptr : "expected frame numbers like 3,10";
     }},
    {"audio", nullptr, Takes::Value,
     "--audio=none             run without a sound device\n"
     "  --audio=capture:FILE     mix the sound into a 16-bit stereo WAVE file, timed by the clock",
     [](const std::string& v, Parse& p) -> const char* {
         if (v == "none") p.out.audioNone = true;
         else if (v.rfind("capture:", 0) == 0 && v.size() > 8) p.out.audioCapture = v.substr(8);
         else return "expected none or capture:FILE";
         return nullptr;
     }},
    {"soundfont", nullptr, Takes::Value, "--soundfont=FILE         the General MIDI soundfont for MIDI music",
     [](const std::string& v, Parse& p) -> const char* {
         if (v.empty()) return "expected a soundfont file";
         p.out.soundfont = v;
         return nullptr;
     }},
    {"window-id", "window-id", Takes::Value, "--window-id ID           draw into this existing X window (XSCREENSAVER_WINDOW)",
     [](const std::string& v, Parse& p) -> const char* {
         p.out.windowId = ParseWindowId(v.c_str());
         return p.out.windowId ? nullptr : "expected a window id (decimal or 0x hexadecimal)";
     }},
    {"root", "root", Takes::Nothing, "--root                   draw into the root window (or XSCREENSAVER_WINDOW)",
     [](const std::string&, Parse& p) -> const char* {
         p.out.root = true;
         return nullptr;
     }},
    {"fail-display", nullptr, Takes::Value, nullptr,
     [](const std::string& v, Parse& p) -> const char* {
         if (!DisplayCallNamed(v)) return "expected a display call such as SetCooperativeLevel";
         p.out.failDisplayCall = v;
         return nullptr;
     }},
    {"help", "h", Takes::Nothing, "--help, -h, --version",
     [](const std::string&, Parse& p) -> const char* {
         p.help = true;
         return nullptr;
     }},
    {"version", nullptr, Takes::Nothing, nullptr,
     [](const std::string&, Parse& p) -> const char* {
         p.version = true;
         return nullptr;
     }},
};
// clang-format on

// The option an argument names: "--name[=value]", or "-dash[=value]" for
// options that hosts pass with one dash. Null when the argument is no option.
const OptionSpec* Named(const std::string& arg, std::string& value, bool& hasValue) {
    bool longForm = arg.rfind("--", 0) == 0;
    if (!longForm && (arg.size() < 2 || arg[0] != '-')) return nullptr;
    std::size_t eq = arg.find('=');
    std::size_t from = longForm ? 2 : 1;
    std::string name = arg.substr(from, eq == std::string::npos ? eq : eq - from);
    hasValue = eq != std::string::npos;
    value = hasValue ? arg.substr(eq + 1) : "";
    for (const OptionSpec& o : OptionTable)
        if (longForm ? name == o.name : o.dash && name == o.dash) return &o;
    return nullptr;
}

// The program's entry for a name, or null.
const ProgramOption* ProgramOptionNamed(const ProgramInfo& program, const std::string& name) {
    for (const ProgramOption* o = program.options; o && o->name; ++o)
        if (name == o->name) return o;
    return nullptr;
}

bool IsPlatformOption(const char* name) {
    for (const OptionSpec& o : OptionTable)
        if (std::strcmp(name, o.name) == 0) return true;
    return false;
}

// A word that is one of the program's own options: "--name", "--name=...",
// or with one dash where the program allows it.
bool IsProgramWord(const ProgramInfo& program, const std::string& arg) {
    if (arg.size() < 2 || arg[0] != '-') return false;
    const bool longForm = arg[1] == '-';
    std::string name = arg.substr(longForm ? 2 : 1);
    name = name.substr(0, name.find('='));
    const ProgramOption* o = ProgramOptionNamed(program, name);
    return o && !IsPlatformOption(o->name) && (longForm || o->oneDash);
}

void PrintUsage(const ProgramInfo& program, const std::string& name) {
    if (program.usage) std::fputs(program.usage, stdout);
    else std::printf("usage: %s [options] [arguments]\n", name.c_str());
    std::fputs("options:\n", stdout);
    for (const ProgramOption* o = program.options; o && o->name; ++o)
        if (o->usage && !IsPlatformOption(o->name)) std::printf("  %s\n", o->usage);
    for (const OptionSpec& o : OptionTable) {
        const ProgramOption* own = ProgramOptionNamed(program, o.name);
        const char* usage = own && own->usage ? own->usage : o.usage;
        if (usage) std::printf("  %s\n", usage);
    }
}

std::string BaseName(const char* path) {
    std::string text = path ? path : "";
    std::size_t slash = text.rfind('/');
    return slash == std::string::npos ? text : text.substr(slash + 1);
}

}  // namespace

unsigned long ParseWindowId(const char* text) {
    if (!text) return 0;
    std::string digits = text;
    bool hex = digits.rfind("0x", 0) == 0 || digits.rfind("0X", 0) == 0;
    if (hex) digits.erase(0, 2);
    if (digits.empty() || digits.size() > 16) return 0;
    unsigned long long id = 0;
    for (char c : digits) {
        int d = c >= '0' && c <= '9'           ? c - '0'
                : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                              : -1;
        if (d < 0) return 0;
        id = id * (hex ? 16 : 10) + unsigned(d);
        if (id > 0xFFFFFFFFull) return 0;  // X ids are 32 bits
    }
    return (unsigned long)id;
}

std::string QuotedArgument(const std::string& text) {
    constexpr std::size_t MaxQuoted = 60;
    std::size_t end = std::min(text.size(), MaxQuoted);
    // Back off to the start of a UTF-8 character cut by the limit.
    if (end < text.size())
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    std::string out;
    for (std::size_t i = 0; i < end; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
        } else {
            out += char(c);
        }
    }
    if (end < text.size()) out += "...";
    return out;
}

std::string NameOfProgram(const ProgramInfo& program, const char* argv0) {
    std::string name = program.name ? program.name : BaseName(argv0);
    return name.empty() ? "program" : name;
}

bool ParseOptions(int argc, char** argv, Options& out, std::string& rest, std::string& error,
                  bool& helpOrVersion, const ProgramInfo& program) {
    helpOrVersion = false;
    const std::string name = NameOfProgram(program, argc > 0 ? argv[0] : nullptr);
    Parse p{out};
    int i = 1;
    // The program's own options may come among these; they are handed on in
    // the argument text.
    std::vector<std::string> programWords;
    for (; i < argc; ++i) {
        std::string arg = argv[i];
        if (IsProgramWord(program, arg)) {
            programWords.push_back(arg);
            continue;
        }
        if (arg == "--") {
            ++i;
            break;
        }
        std::string value;
        bool hasValue = false;
        const OptionSpec* option = Named(arg, value, hasValue);
        if (!option && arg.rfind("--", 0) != 0) break;  // the argument text begins
        std::string shown = arg;
        const char* complaint = nullptr;
        if (!option) {
            complaint = "unknown option";
        } else if (option->takes == Takes::Nothing && hasValue) {
            complaint = "takes no value";
        } else if (option->takes == Takes::Value && !hasValue) {
            // The value is the next word, as in "--window-id 0x400EE5".
            if (i + 1 < argc) {
                value = argv[++i];
                shown += ' ' + value;
            }
            complaint = option->apply(value, p);
        } else {
            complaint = option->apply(value, p);
        }
        if (complaint) {
            error = name + ": " + QuotedArgument(shown) + ": " + complaint + " (see --help)";
            return false;
        }
        if (p.help || p.version) {
            if (p.help) PrintUsage(program, name);
            else if (program.version) std::printf("%s %s\n", name.c_str(), program.version);
            else std::printf("%s\n", name.c_str());
            helpOrVersion = true;
            return true;
        }
    }
#ifdef __EMSCRIPTEN__
    if (!p.videoGiven) out.video = "web";
#else
    if (!p.videoGiven) out.video = DisplayReachable() ? "sdl" : "headless-default";
#endif
    rest.clear();
    for (const std::string& word : programWords) rest += (rest.empty() ? "" : " ") + word;
    for (; i < argc; ++i) {
        if (!rest.empty()) rest += ' ';
        rest += argv[i];
    }
    return true;
}

}  // namespace pf
