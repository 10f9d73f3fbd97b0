// Xvfb, child processes and X queries for the desktop tests.
#include "x_session.h"

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

// Runs a private Xvfb server and the programs under test as child processes, then observes them
// from outside through its own Xlib connection. Start learns the display number through a pipe,
// connects, and can add evilwm; Environment then directs later children, xdotool among them, to
// that display. Process and window states are polled through Eventually rather than awaited as X
// events. The window and pixel queries share the connection that Start opens, so they need a
// successful Start and cannot follow KillServer.
extern char** environ;

namespace desktop {
namespace {

// Xlib's default handler ends the process on an error. A window may vanish between two queries, so
// here the failing call just reports failure to its caller.
int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

// The pointers borrow the strings' buffers, so the vector must stay alive and unchanged while they
// are in use. The closing null ends the list for posix_spawnp.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (std::string& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

}  // namespace

long long NowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

void UseDefaultXErrorHandler() { XSetErrorHandler(nullptr); }

// With "/usr/bin:/bin" the colon at 8 ends the first folder, start becomes 9, and the missing
// second colon makes "/bin" the last one tried.
bool HaveProgram(const char* name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        std::size_t colon = dirs.find(':', start);
        std::string dir = dirs.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        if (access((dir + "/" + name).c_str(), X_OK) == 0) return true;
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    return false;
}

// Child

Child::Child(Child&& other) noexcept
    : pid_(other.pid_), status_(other.status_), signal_(other.signal_) {
    // The moved-from object must give up the process, or its destructor would kill the child now
    // owned by this one.
    other.pid_ = -1;
}

// Running reaps a child that has already ended; one still alive is killed and then collected, so
// no zombie stays behind.
Child::~Child() {
    if (pid_ > 0 && Running()) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

bool Child::Start(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
                  const std::string& errorFile) {
    std::vector<std::string> args = argv, env;
    for (char** e = environ; *e; ++e) env.push_back(*e);
    // A later NAME=value replaces an earlier one.
    for (const std::string& x : extraEnv) {
        // The name keeps its '=', so HOME=/x replaces HOME=/y but leaves HOMEPAGE=z alone.
        std::string name = x.substr(0, x.find('=') + 1);
        env.erase(std::remove_if(env.begin(), env.end(),
                                 [&](const std::string& e) { return e.compare(0, name.size(), name) == 0; }),
                  env.end());
        env.push_back(x);
    }
    // Taken only once both lists are final, since a later insertion could leave these pointers
    // dangling.
    std::vector<char*> a = Pointers(args), e = Pointers(env);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (!errorFile.empty())
        posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int rc = posix_spawnp(&pid_, a[0], &actions, nullptr, a.data(), e.data());
    posix_spawn_file_actions_destroy(&actions);
    // A failed spawn leaves the pid unspecified; -1 keeps Running, Signal and the destructor away
    // from it.
    if (rc != 0) pid_ = -1;
    return rc == 0;
}

// Asking is also what reaps the child: the first call after its end stores the result. A normal
// exit sets status_ and clears signal_; death by SIGTERM gives status_ -1 and signal_ 15.
bool Child::Running() {
    if (pid_ <= 0) return false;
    int status = 0;
    pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r == 0) return true;
    status_ = r == pid_ && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    signal_ = r == pid_ && WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    // Once reaped, the number may be given to another process, so it must not be used again.
    pid_ = -1;
    return false;
}

// -1 means either a timeout, with the child still running, or death by a signal. After the end,
// further calls return the stored status.
int Child::Wait(int timeoutMs) {
    if (pid_ <= 0) return status_;
    if (!Eventually([&] { return !Running(); }, timeoutMs)) return -1;
    return status_;
}

void Child::Signal(int signal) {
    // The guard matters: kill with pid -1 would signal every process the user may signal.
    if (pid_ > 0) kill(pid_, signal);
}

// Shot

int Shot::Count(std::uint32_t colour, int x, int y, int w, int h) const {
    // The rectangle is clipped to the shot: at width 1024, x 1000 and w 100 cover columns 1000 to
    // 1023. An empty shot counts 0.
    int n = 0;
    for (int j = std::max(0, y); j < std::min(height, y + h); ++j)
        for (int i = std::max(0, x); i < std::min(width, x + w); ++i) n += At(i, j) == colour;
    return n;
}

int Shot::NonBlack(int x, int y, int w, int h) const {
    int n = 0;
    for (int j = std::max(0, y); j < std::min(height, y + h); ++j)
        for (int i = std::max(0, x); i < std::min(width, x + w); ++i) n += At(i, j) != 0;
    return n;
}

int Shot::Dark(int x, int y, int w, int h) const {
    int n = 0;
    for (int j = std::max(0, y); j < std::min(height, y + h); ++j)
        for (int i = std::max(0, x); i < std::min(width, x + w); ++i) {
            std::uint32_t p = At(i, j);
            // All three channels must be below 0x60: 0x5F5F5F counts, 0x5F5F60 does not.
            n += (p >> 16) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x60;
        }
    return n;
}

// XSession

XSession::~XSession() {
    // The connection closes before the server stops, because Xlib ends the process when it finds
    // its connection broken.
    if (display_) XCloseDisplay(display_);
    manager_.Signal(SIGTERM);
    manager_.Wait(2000);
    server_.Signal(SIGTERM);
    server_.Wait(5000);
}

bool XSession::Start(bool windowManager, std::string& error, const std::vector<std::string>& options) {
    if (!HaveProgram("Xvfb")) {
        error = "Xvfb is not installed";
        return false;
    }
    int fds[2];
    if (pipe(fds) != 0) return false;
    // Xvfb picks a free display itself and writes its number to this inherited descriptor, so
    // sessions can run side by side.
    std::string fd = std::to_string(fds[1]);
    std::vector<std::string> argv{"Xvfb", "-displayfd", fd, "-screen", "0", "1024x768x24",
                                  "-noreset", "-nolisten", "tcp"};
    argv.insert(argv.end(), options.begin(), options.end());
    if (!server_.Start(argv, {})) {
        error = "cannot start Xvfb";
        return false;
    }
    // With our copy of the write end closed, a server that dies early gives end of file instead of
    // a wait for the timeout.
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    char c;
    while (poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) {
        error = "Xvfb gave no display number";
        return false;
    }
    name_ = ":" + number;
    XSetErrorHandler(IgnoreXErrors);
    display_ = XOpenDisplay(name_.c_str());
    if (!display_) {
        error = "cannot connect to " + name_;
        return false;
    }
    if (!windowManager) return true;
    if (!HaveProgram("evilwm") || !manager_.Start({"evilwm", "-fn", "fixed"}, Environment())) {
        error = "evilwm is not installed";
        return false;
    }
    // A started manager is not yet a working one; this root property appears once it has announced
    // itself.
    Atom check = XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False);
    bool up = Eventually(
        [&] {
            Atom type;
            int format;
            unsigned long n = 0, after;
            unsigned char* data = nullptr;
            XGetWindowProperty(display_, DefaultRootWindow(display_), check, 0, 1, False,
                               AnyPropertyType, &type, &format, &n, &after, &data);
            if (data) XFree(data);
            return n > 0;
        },
        5000);
    if (!up) error = "evilwm did not start";
    return up;
}

void XSession::KillServer() {
    if (display_) XCloseDisplay(display_);
    // Cleared so that the destructor does not close the connection a second time.
    display_ = nullptr;
    server_.Signal(SIGKILL);
    server_.Wait(5000);
    manager_.Signal(SIGKILL);
    manager_.Wait(2000);
}

std::vector<std::string> XSession::Environment() const {
    return {"DISPLAY=" + name_, "SDL_RENDER_DRIVER=software", "XSCREENSAVER_WINDOW="};
}

bool XSession::Xdotool(const std::vector<std::string>& args) {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    Child c;
    return c.Start(argv, Environment()) && c.Wait(10000) == 0;
}

std::string XSession::TitleOf(XWindow w) {
    Atom name = XInternAtom(display_, "_NET_WM_NAME", False);
    Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
    Atom type;
    int format;
    unsigned long n = 0, after;
    unsigned char* data = nullptr;
    std::string title;
    // The length is in 4-byte units, so up to 4096 bytes of title are read. Without a UTF-8 title,
    // the older WM_NAME is used.
    if (XGetWindowProperty(display_, w, name, 0, 1024, False, utf8, &type, &format, &n, &after,
                           &data) == Success && data && n) {
        title.assign(reinterpret_cast<char*>(data), n);
    } else if (char* plain = nullptr; XFetchName(display_, w, &plain) && plain) {
        title = plain;
        XFree(plain);
    }
    if (data) XFree(data);
    return title;
}

// Searches depth first, since a window manager may put a program's window inside a frame of its
// own. XQueryTree lists children bottom to top, so counting down meets the topmost first. Windows
// that are not viewable never match, but their children are still searched.
XWindow XSession::FindBelow(XWindow parent, const std::string& title) {
    Window root, up, *kids = nullptr;
    unsigned n = 0;
    if (!XQueryTree(display_, parent, &root, &up, &kids, &n)) return 0;
    XWindow found = 0;
    for (unsigned i = n; i-- > 0 && !found;) {
        XWindowAttributes a{};
        if (XGetWindowAttributes(display_, kids[i], &a) && a.map_state == IsViewable &&
            TitleOf(kids[i]) == title)
            found = kids[i];
        else
            found = FindBelow(kids[i], title);
    }
    if (kids) XFree(kids);
    return found;
}

XWindow XSession::Find(const std::string& title) {
    return FindBelow(DefaultRootWindow(display_), title);
}

XWindow XSession::WaitFor(const std::string& title, int timeoutMs) {
    XWindow w = 0;
    Eventually([&] { return (w = Find(title)) != 0; }, timeoutMs);
    return w;
}

bool XSession::GeometryOf(XWindow w, Geometry& out) {
    XWindowAttributes a{};
    Window child;
    if (!XGetWindowAttributes(display_, w, &a)) return false;
    // The attributes give a position relative to the parent, which may be a frame, so the window's
    // origin is translated to screen coordinates.
    if (!XTranslateCoordinates(display_, w, DefaultRootWindow(display_), 0, 0, &out.x, &out.y,
                               &child))
        return false;
    out.width = a.width;
    out.height = a.height;
    return true;
}

// Reading the root window includes the visible windows above it. A rectangle reaching off the
// screen makes XGetImage fail, which returns an empty shot.
Shot XSession::Capture(int x, int y, int width, int height) {
    Shot s;
    XImage* image = XGetImage(display_, DefaultRootWindow(display_), x, y, unsigned(width),
                              unsigned(height), AllPlanes, ZPixmap);
    if (!image) return s;
    s.width = width;
    s.height = height;
    s.rgb.resize(std::size_t(width) * height);
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i)
            s.rgb[std::size_t(j) * width + i] = std::uint32_t(XGetPixel(image, i, j)) & 0xFFFFFF;
    XDestroyImage(image);
    return s;
}

void XSession::SendDeleteWindow(XWindow w) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = long(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, w, False, NoEventMask, &e);
    XFlush(display_);
}

}  // namespace desktop

namespace desktop {

// Asking for zero items makes the server report the whole size as bytes left. The result counts
// 32-bit items: 1032 bytes give 258, and a missing property gives 0.
unsigned long XSession::PropertyLength(XWindow w, const char* name) {
    Atom type;
    int format;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(display_, w, XInternAtom(display_, name, False), 0, 0, False,
                       AnyPropertyType, &type, &format, &n, &after, &data);
    if (data) XFree(data);
    return after / 4;
}

XWindow XSession::MakeWindow(int width, int height, std::uint32_t colour) {
    Window w = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, unsigned(width),
                                   unsigned(height), 0, 0, colour);
    XMapRaised(display_, w);
    // Waits until the server has handled the requests, so that they take effect before another
    // client is asked to act.
    XSync(display_, False);
    return w;
}

void XSession::RemoveWindow(XWindow w) {
    XDestroyWindow(display_, w);
    XSync(display_, False);
}

void XSession::Focus(XWindow w) {
    // If the focused window later disappears, the focus reverts to whichever window is under the
    // pointer.
    XSetInputFocus(display_, w, RevertToPointerRoot, CurrentTime);
    XSync(display_, False);
}

}  // namespace desktop
