#include "platform/core/system/input_script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/core/system/run_rules.h"
#include "platform/core/window/input.h"

namespace pf {
namespace {

struct EventName {
    const char* name;
    ScriptEvent::Kind kind;
    int args;  // 0, 1 (a key, an id, a flag or a joystick), 2 (x y) or 4 (joystick x y buttons)
};

// A table laid out by hand.
// clang-format off
constexpr EventName EventNames[] = {
    {"keydown", ScriptEvent::KeyDown, 1},          {"keyup", ScriptEvent::KeyUp, 1},
    {"syskeydown", ScriptEvent::SysKeyDown, 1},    {"mousemove", ScriptEvent::MouseMove, 2},
    {"lbuttondown", ScriptEvent::LButtonDown, 2},  {"lbuttonup", ScriptEvent::LButtonUp, 2},
    {"rbuttondown", ScriptEvent::RButtonDown, 2},  {"rbuttonup", ScriptEvent::RButtonUp, 2},
    {"mbuttondown", ScriptEvent::MButtonDown, 2},  {"close", ScriptEvent::Close, 0},
    {"activate", ScriptEvent::Activate, 1},        {"dlgcommand", ScriptEvent::DialogCommand, 1},
    {"dlgclose", ScriptEvent::DialogClose, 0},
    {"joy", ScriptEvent::Joy, 4},                  {"joyoff", ScriptEvent::JoyOff, 1},
};
// clang-format on

bool Number(const std::string& s, long lo, long hi, long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    std::size_t digits = s[0] == '-' || s[0] == '+' ? 1 : 0;
    int base = s.compare(digits, 2, "0x") == 0 || s.compare(digits, 2, "0X") == 0 ? 16 : 10;  // 010 is ten
    long v = std::strtol(s.c_str(), &end, base);
    if (errno || *end || v < lo || v > hi) return false;
    out = v;
    return true;
}

}  // namespace

bool ParseInputScript(const std::string& text, const std::string& name,
                      std::vector<ScriptEvent>& out, std::string& error) {
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        if (w.empty()) continue;
        auto fail = [&](const std::string& what) {
            error = name + ":" + std::to_string(lineNo) + ": " + what;
            return false;
        };
        ScriptEvent e{};
        if (!Number(w[0], 0, 0x7FFFFFFF, e.frame)) return fail("expected a frame number, got '" + w[0] + "'");
        if (w.size() < 2) return fail("expected an event after the frame number");
        const EventName* found = nullptr;
        for (const EventName& n : EventNames)
            if (w[1] == n.name) found = &n;
        if (!found) return fail("unknown event '" + w[1] + "'");
        e.kind = found->kind;
        if (int(w.size()) - 2 != found->args)
            return fail("'" + w[1] + "' takes " + std::to_string(found->args) + " argument(s)");
        bool ok = true;
        if (e.kind == ScriptEvent::JoyOff) {
            ok = Number(w[2], 0, 1, e.a);
        } else if (found->args == 1) {
            long hi = e.kind == ScriptEvent::Activate ? 1 : e.kind == ScriptEvent::DialogCommand ? 65535 : 255;
            long lo = e.kind == ScriptEvent::DialogCommand ? -1 : e.kind == ScriptEvent::Activate ? 0 : 1;
            ok = Number(w[2], lo, hi, e.a);
        } else if (found->args == 2) {
            ok = Number(w[2], -32768, 32767, e.a) && Number(w[3], -32768, 32767, e.b);
        } else if (found->args == 4) {
            ok = Number(w[2], 0, 1, e.a) && Number(w[3], 0, 65535, e.b) &&
                 Number(w[4], 0, 65535, e.c) && Number(w[5], 0, 0xFFFFFFFFL, e.d);
        }
        if (!ok) return fail("bad argument for '" + w[1] + "'");
        out.push_back(e);
    }
    return true;
}

bool LoadInputScript(const std::string& path, std::vector<ScriptEvent>& out, std::string& error) {
    // A FIFO (a pipe the user names, such as /dev/stdin) is read as it comes;
    // folders, devices and sockets are refused, and so is a script over the
    // limit. The first open does not wait, so that a device is refused at once;
    // a FIFO is opened again to wait for its writer.
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    struct stat st {};
    const char* problem = nullptr;
    if (fd >= 0 && fstat(fd, &st) == 0 && S_ISFIFO(st.st_mode)) {
        close(fd);
        fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } else if (fd >= 0) {
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    }
    if (fd < 0 || fstat(fd, &st) != 0) problem = std::strerror(errno);
    else if (S_ISDIR(st.st_mode)) problem = "it is a folder";
    else if (!S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode)) problem = "it is neither a file nor a pipe";
    else if (st.st_size > std::int64_t(MaxInputScriptBytes)) problem = "it is over the 64 MiB limit";
    std::string text;
    if (!problem && S_ISREG(st.st_mode)) text.reserve(std::size_t(st.st_size));
    while (!problem) {
        char chunk[65536];
        ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) problem = std::strerror(errno);
        else if (n == 0) break;
        else if (text.size() + std::size_t(n) > MaxInputScriptBytes) problem = "it is over the 64 MiB limit";
        else text.append(chunk, std::size_t(n));
    }
    if (fd >= 0) close(fd);
    if (problem) {
        error = "cannot read the input script " + path + ": " + problem;
        return false;
    }
    return ParseInputScript(text, path, out, error);
}

}  // namespace pf

namespace pf {
namespace {

HWND OpenDialogWindow() {
    for (HWND h : TopLevelWindows())
        if (std::string(GetClassNameOf(h)) == "#32770" && IsWindowVisible(h)) return h;
    return nullptr;
}

}  // namespace

bool ScriptedInput::DeliverDue() {
    bool delivered = false;
    while (next_ < events_.size() && events_[next_].frame <= RunFrameCount()) {
        bool forDialog = events_[next_].NeedsDialog();
        if (forDialog && (!OpenDialogWindow() || QueuedMessageCount() > 0)) break;
        Deliver(events_[next_++]);
        delivered = true;
        if (forDialog) break;
    }
    return delivered;
}

bool ScriptedInput::DeliverNext(std::string& reason) {
    if (next_ >= events_.size()) {
        reason = "the run waits for input, but the input script has no more events";
        return false;
    }
    if (events_[next_].NeedsDialog() && !OpenDialogWindow()) {
        reason = "the input script's next event is for a dialog, but none is open";
        return false;
    }
    Deliver(events_[next_++]);
    DeliverDue();
    return true;
}

bool ScriptedInput::ReadJoystick(unsigned id, JoystickReading& out) const {
    if (id >= 2 || !attached_[id]) return false;
    out = joy_[id];
    return true;
}

void ScriptedInput::Deliver(const ScriptEvent& e) {
    int x = int(e.a), y = int(e.b);
    switch (e.kind) {
    case ScriptEvent::KeyDown: PostKey(WM_KEYDOWN, x); break;
    case ScriptEvent::KeyUp: PostKey(WM_KEYUP, x); break;
    case ScriptEvent::SysKeyDown: PostKey(WM_SYSKEYDOWN, x); break;
    case ScriptEvent::MouseMove: PostMouse(WM_MOUSEMOVE, x, y); break;
    case ScriptEvent::LButtonDown: PostMouse(WM_LBUTTONDOWN, x, y); break;
    case ScriptEvent::LButtonUp: PostMouse(WM_LBUTTONUP, x, y); break;
    case ScriptEvent::RButtonDown: PostMouse(WM_RBUTTONDOWN, x, y); break;
    case ScriptEvent::RButtonUp: PostMouse(WM_RBUTTONUP, x, y); break;
    case ScriptEvent::MButtonDown: PostMouse(WM_MBUTTONDOWN, x, y); break;
    case ScriptEvent::Close:
        if (HWND main = MainWindowOfApp()) PostCloseRequest(main);
        break;
    case ScriptEvent::Activate: PostActivate(e.a != 0); break;
    case ScriptEvent::DialogCommand: ClickControl(OpenDialogWindow(), x); break;
    case ScriptEvent::DialogClose: PressCloseBox(OpenDialogWindow()); break;
    case ScriptEvent::Joy:
        attached_[e.a] = true;
        joy_[e.a] = JoystickReading{DWORD(e.b), DWORD(e.c), DWORD(e.d)};
        break;
    case ScriptEvent::JoyOff: attached_[e.a] = false; break;
    }
}

}  // namespace pf
