// Platform options, start and shutdown, and the call of the program's entry.
#include "platform/run.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/core/backend.h"
#include "platform/display_testing.h"
#include "platform/core/key_state.h"
#include "platform/core/window_table.h"
#include "platform/resources.h"
#include "platform/window.h"

namespace pf {
namespace {

// Turns the command line into options, brings the display backend up and down, and runs the
// program's entry between the two. RunProgram drives the whole path: ParseOptions fills an
// Options, Start stores it and makes the backend, the entry runs, and Shutdown clears the shared
// state. The stored options and the backend are shared by the whole process, and CurrentBackend
// makes a headless backend on demand if none has been started.
Options options;
std::unique_ptr<Backend> backend;

constexpr const char* kUsage =
    "usage: morivel [options] [/s | /c[:N] | /p N]\n"
    "  /s (or nothing) runs the screen saver, /c shows the About box, /p ends at once\n"
    "options:\n"
    "  --video=sdl|headless     the display (default: sdl when a display is reachable)\n"
    "  --frames=N               close after N presented frames\n"
    "  --tick=MS                virtual clock: MS milliseconds per presented frame\n"
    "  --tick-start=T           the tick count at start\n"
    "  --epoch=S                the wall-clock time at start, seconds since 1970\n"
    "  --windows-dir=DIR        the folder holding MORIVEL.dat\n"
    "  --input=FILE             scripted input for headless runs (FRAME EVENT [ARGS] lines)\n"
    "  --msgbox=ok|yes|no       how headless message boxes are answered\n"
    "  --record=DIR             write every presented frame as DIR/000001.png, ...\n"
    "  --lose-surfaces=F1,F2    mark every surface lost after these frames (headless)\n"
    "  --audio=none             run without a sound device\n"
    "  --window-id=ID           draw into this existing X window (XSCREENSAVER_WINDOW)\n"
    "  --root                   draw into the root window\n"
    "  --fail-display=CALL      testing: the display call CALL fails once (e.g. SetCooperativeLevel)\n"
    "  --help, --version\n";

// Text as it can stand in a one-line message: control characters as \xNN.
std::string Printable(const std::string& text) {
    std::string out;
    // The unsigned type keeps bytes of 0x80 and above from turning negative, so UTF-8 text passes
    // through unescaped.
    for (unsigned char c : text) {
        if (c >= 0x20 && c != 0x7F) {
            out.push_back(char(c));
            continue;
        }
        char escaped[5];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
        out += escaped;
    }
    return out;
}

// Accepts decimal or 0x-prefixed text that is consumed to its end and is no greater than max. On
// failure out is left alone, and empty text fails, which is how a numeric option given without a
// value is refused.
bool ParseUnsigned(const std::string& text, unsigned long long max, unsigned long long& out) {
    // strtoull would take "-1" and wrap it to a huge number, so a leading sign is refused first.
    if (text.empty() || text[0] == '-' || text[0] == '+') return false;
    char* end = nullptr;
    // strtoull reports overflow only through errno and does not clear it on success, so an old
    // value must not linger.
    errno = 0;
    int base = text.rfind("0x", 0) == 0 || text.rfind("0X", 0) == 0 ? 16 : 10;  // 010 is ten
    unsigned long long v = std::strtoull(text.c_str(), &end, base);
    if (errno || *end || v > max) return false;
    out = v;
    return true;
}

// Appends to out as it goes: "3,10" adds 3 and 10. When a later item is bad, the earlier ones have
// already been added.
bool ParseFrameList(const std::string& text, std::vector<long>& out) {
    std::size_t start = 0;
    // The bound includes the end of the text so that a trailing comma, as in "3,", yields an empty
    // item and is refused.
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        unsigned long long v;
        if (!ParseUnsigned(item, 0x7FFFFFFF, v) || v == 0) return false;
        out.push_back(long(v));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return !out.empty();
}

constexpr struct {
    const char* name;
    DisplayCall call;
} kDisplayCalls[] = {
    {"DirectDrawCreate", DisplayCall::DirectDrawCreate},
    {"SetCooperativeLevel", DisplayCall::SetCooperativeLevel},
    {"SetDisplayMode", DisplayCall::SetDisplayMode},
    {"CreateSurface", DisplayCall::CreateSurface},
    {"CreateClipper", DisplayCall::CreateClipper},
    {"GetPixelFormat", DisplayCall::GetPixelFormat},
};

// The result points into the static table and stays valid; an unknown name gives null.
// ParseOptions uses this to check the name, and Start to look it up again.
const DisplayCall* DisplayCallNamed(const std::string& name) {
    for (const auto& c : kDisplayCalls)
        if (name == c.name) return &c.call;
    return nullptr;
}

bool DisplayReachable() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display.
    return (x && *x) || (w && *w);
}

}  // namespace

// Returns false with error set for a bad option. Options come first; the first argument that does
// not begin with "--" ends them, and it and all that follow are joined into rest. For most options
// a repeat replaces the earlier value, but --lose-surfaces adds to its list.
bool ParseOptions(int argc, char** argv, Options& out, std::string& rest, std::string& error,
                  bool& helpOrVersion) {
    helpOrVersion = false;
    bool videoGiven = false;
    int i = 1;
    for (; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--") {
            // The bare "--" is skipped, so it does not appear in rest.
            ++i;
            break;
        }
        if (arg.rfind("--", 0) != 0) break;
        std::size_t eq = arg.find('=');
        // For "--tick=16" the equals sign is at 6, so the name is the 4 characters from 2, "tick",
        // and the value is "16".
        std::string name = arg.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
        std::string value = eq == std::string::npos ? "" : arg.substr(eq + 1);
        bool hasValue = eq != std::string::npos;
        // Returns false so that a check can set the message and leave in one statement.
        auto bad = [&](const char* what) {
            error = "morivel: " + Printable(arg) + ": " + what + " (see --help)";
            return false;
        };
        unsigned long long v = 0;
        if (name == "help" || name == "version") {
            if (hasValue) return bad("takes no value");
            std::fputs(name == "help" ? kUsage : "morivel 1.00\n", stdout);
            helpOrVersion = true;
            // Leaves before the video default and rest are set; the caller must look at
            // helpOrVersion before using either.
            return true;
        } else if (name == "video") {
            if (value != "headless" && value != "sdl") return bad("expected headless or sdl");
            out.video = value;
            videoGiven = true;
        } else if (name == "frames") {
            if (!ParseUnsigned(value, 0x7FFFFFFF, v) || v == 0) return bad("expected a frame count of 1 or more");
            out.frames = long(v);
        } else if (name == "tick") {
            if (!ParseUnsigned(value, 100000, v)) return bad("expected milliseconds per frame (0 to 100000)");
            // Giving a step is what switches the virtual clock on, even when the step is 0.
            out.virtualClock = true;
            out.tickStep = DWORD(v);
        } else if (name == "tick-start") {
            if (!ParseUnsigned(value, 0xFFFFFFFFull, v)) return bad("expected a tick count (0 to 4294967295)");
            out.tickStart = DWORD(v);
        } else if (name == "epoch") {
            if (!ParseUnsigned(value, 253402300799ull, v)) return bad("expected seconds since 1970");
            out.epochSet = true;
            out.epoch = std::int64_t(v);
        } else if (name == "windows-dir") {
            if (value.empty()) return bad("expected a folder");
            out.windowsDir = value;
        } else if (name == "input") {
            if (value.empty()) return bad("expected a file");
            out.inputFile = value;
        } else if (name == "msgbox") {
            if (value == "ok") out.msgbox = MsgBoxPolicy::Ok;
            else if (value == "yes") out.msgbox = MsgBoxPolicy::Yes;
            else if (value == "no") out.msgbox = MsgBoxPolicy::No;
            else return bad("expected ok, yes or no");
        } else if (name == "record") {
            if (value.empty()) return bad("expected a folder");
            out.recordDir = value;
        } else if (name == "lose-surfaces") {
            if (!ParseFrameList(value, out.loseSurfacesAfter)) return bad("expected frame numbers like 3,10");
        } else if (name == "audio") {
            if (value != "none") return bad("expected none");
            out.audioNone = true;
        } else if (name == "window-id") {
            if (!ParseUnsigned(value, 0xFFFFFFFFull, v) || v == 0) return bad("expected a window id");
            out.windowId = (unsigned long)v;
        } else if (name == "fail-display") {
            if (!DisplayCallNamed(value)) return bad("expected a display call such as SetCooperativeLevel");
            out.failDisplayCall = value;
        } else if (name == "root") {
            if (hasValue) return bad("takes no value");
            out.root = true;
        } else {
            return bad("unknown option");
        }
    }
    // "headless-default" differs from an explicit "headless": Start refuses it, so a missing
    // display is reported rather than silently replaced.
    if (!videoGiven) out.video = DisplayReachable() ? "sdl" : "headless-default";
    rest.clear();
    for (; i < argc; ++i) {
        if (!rest.empty()) rest += ' ';
        rest += argv[i];
    }
    return true;
}

const Options& CurrentOptions() { return options; }

// Ends any earlier run first, so it may be called repeatedly. On failure it prints the reason to
// stderr and leaves no backend, though the new options stay stored.
bool Start(const Options& opts) {
    Shutdown();
    options = opts;
    if (options.video == "headless-default") {
        std::fputs("morivel: no display found (DISPLAY and WAYLAND_DISPLAY are unset); "
                   "run with --video=headless to run without one\n",
                   stderr);
        return false;
    }
    std::string error;
    backend = options.video == "sdl" ? MakeSdlBackend(options, error)
                                     : MakeHeadlessBackend(options, error);
    if (!backend) {
        std::fprintf(stderr, "morivel: %s\n", error.c_str());
        return false;
    }
    if (const DisplayCall* call = DisplayCallNamed(options.failDisplayCall)) FailDisplayCall(*call);
    return true;
}

// Does no harm when nothing was started, as Start relies on. The backend goes last, after the
// window table, message queue and input state have been reset.
void Shutdown() {
    ResetWindowTable();
    ResetMessageQueue();
    ResetInputState();
    backend.reset();
}

Backend& CurrentBackend() {
    // Reached without a successful Start, this uses whatever options are stored, by
    // default-constructed ones at first. Since a reference must be returned, failure here ends the
    // process.
    if (!backend) {
        std::string error;
        backend = MakeHeadlessBackend(options, error);
        if (!backend) {
            std::fprintf(stderr, "morivel: %s\n", error.c_str());
            std::exit(2);
        }
    }
    return *backend;
}

// The exit code is 2 for bad options or a failed start, 0 after help or version, and otherwise the
// entry's own result.
int RunProgram(int argc, char** argv, WinMainProc entry) {
    Options opts;
    std::string rest, error;
    bool done = false;
    if (!ParseOptions(argc, argv, opts, rest, error, done)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    if (done) return 0;
    if (!Start(opts)) return 2;
    // The entry receives a writable pointer into this string, so it must live until the entry
    // returns.
    std::string commandLine = Utf8ToSjis(rest.c_str());
    int result = entry(GetModuleHandle(nullptr), nullptr, commandLine.data(), SW_SHOWNORMAL);
    Shutdown();
    return result;
}

}  // namespace pf
