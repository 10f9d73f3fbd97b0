// sway, grim and the virtual keyboard for the Wayland tests.
#include "wayland_session.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/shell.h"

namespace desktop {
namespace {

constexpr uid_t Nobody = 65534;

}  // namespace

bool WaylandSession::Available(std::string& why) {
    if (!HaveProgram("sway") || !HaveProgram("grim") || !HaveProgram("swaymsg")) {
        why = "needs sway and grim";
        return false;
    }
    return true;
}

WaylandSession::~WaylandSession() {
    for (Child* client : {&keyboard_, &pointer_}) {
        client->Signal(SIGTERM);
        client->Wait(5000);
    }
    compositor_.Signal(SIGTERM);
    compositor_.Wait(5000);
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
}

bool WaylandSession::Start(int width, int height, int key, std::string& error) {
    std::string made = testing::TempDir() + "wayland-XXXXXX";
    if (!mkdtemp(made.data())) return false;
    dir_ = made;
    const char* dir = dir_.c_str();
    // sway refuses to run as root: as root it runs as nobody, in a folder of
    // its own; root's clients reach its socket all the same.
    const bool root = geteuid() == 0;
    // The test's own folder above it must let that user pass.
    if (root && (chmod(testing::TempDir().c_str(), 0711) != 0 || chown(dir, Nobody, Nobody) != 0)) {
        error = "cannot hand the runtime folder over";
        return false;
    }
    chmod(dir, 0700);
    const std::string config = dir_ + "/config";
    std::ofstream(config) << "xwayland disable\n"
                          << "default_border none\n"
                          << "output HEADLESS-1 resolution " << width << "x" << height
                          << " position 0 0\n";
    std::vector<std::string> argv{"sway", "-c", config};
    if (root)
        argv.insert(argv.begin(), {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
    if (!compositor_.Start(argv,
                           {"HOME=" + dir_, "XDG_RUNTIME_DIR=" + dir_, "WLR_BACKENDS=headless",
                            "WLR_RENDERER=pixman", "WLR_LIBINPUT_NO_DEVICES=1", "DISPLAY="},
                           dir_ + "/sway.log")) {
        error = "cannot start sway";
        return false;
    }
    // Its socket and IPC socket appear once it runs.
    bool up = Eventually(
        [&] {
            std::string socket, ipc;
            for (const auto& e : std::filesystem::directory_iterator(dir_)) {
                std::string name = e.path().filename();
                if (name.rfind("wayland-", 0) == 0 && name.find(".lock") == std::string::npos)
                    socket = name;
                if (name.rfind("sway-ipc.", 0) == 0) ipc = e.path();
            }
            if (socket.empty() || ipc.empty()) return false;
            display_ = socket;
            ipc_ = ipc;
            return true;
        },
        20000);
    if (!up || !compositor_.Running()) {
        error = "sway did not start:";
        for (const auto& e : std::filesystem::directory_iterator(dir_))
            error += " " + e.path().filename().string();
        error += "\n" + Read(dir_ + "/sway.log");
        return false;
    }
    // The input devices, each there once its file is.
    const std::string ready = dir_ + "/keyboard-ready";
    const auto started = [&](Child& client, const std::string& file, const std::string& name) {
        if (Eventually([&] { return access(file.c_str(), F_OK) == 0 || !client.Running(); },
                       20000) &&
            access(file.c_str(), F_OK) == 0)
            return true;
        error = "the virtual " + name + " did not start: " + Read(dir_ + "/" + name + ".log");
        return false;
    };
    if (!keyboard_.Start({MORIVEL_VIRTUAL_KEYBOARD, ready, std::to_string(key)}, Environment(),
                         dir_ + "/keyboard.log") ||
        !started(keyboard_, ready, "keyboard"))
        return false;
    if (!pointer_.Start(
            {MORIVEL_VIRTUAL_POINTER, dir_ + "/pointer-done", std::to_string(width),
             std::to_string(height), std::to_string(PointerX), std::to_string(PointerY)},
            Environment(), dir_ + "/pointer.log") ||
        !started(pointer_, dir_ + "/pointer-done", "pointer"))
        return false;
    pointerDone_ = 1;
    return true;
}

std::vector<std::string> WaylandSession::Environment() const {
    return {"XDG_RUNTIME_DIR=" + dir_, "WAYLAND_DISPLAY=" + display_, "DISPLAY=",
            "SDL_VIDEODRIVER=wayland", "SDL_RENDER_DRIVER=software",  "XSCREENSAVER_WINDOW=",
            "SWAYSOCK=" + ipc_};
}

bool WaylandSession::Screenshot(Shot& out) {
    const std::string file = dir_ + "/shot.ppm";
    Child grim;
    if (!grim.Start({"grim", "-c", "-t", "ppm", file}, Environment(), dir_ + "/grim.log") ||
        grim.Wait(20000) != 0)
        return false;
    // P6, width, height, 255, then the pixels.
    std::string data = Read(file);
    std::istringstream head(data);
    std::string magic;
    int w = 0, h = 0, max = 0;
    head >> magic >> w >> h >> max;
    const std::size_t start = std::size_t(head.tellg()) + 1;
    if (magic != "P6" || max != 255 || w <= 0 || h <= 0 ||
        data.size() < start + std::size_t(w) * h * 3)
        return false;
    out.width = w;
    out.height = h;
    out.rgb.resize(std::size_t(w) * h);
    const auto* p = reinterpret_cast<const unsigned char*>(data.data() + start);
    for (std::size_t i = 0; i < out.rgb.size(); ++i, p += 3)
        out.rgb[i] = std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
    return true;
}

void WaylandSession::PressKey() { keyboard_.Signal(SIGUSR1); }

bool WaylandSession::Click() { return PointerDoes(SIGUSR1); }
bool WaylandSession::MovePointer() { return PointerDoes(SIGUSR2); }

bool WaylandSession::PointerDoes(int signal) {
    const std::string done = dir_ + "/pointer-done";
    const std::size_t lines = std::size_t(++pointerDone_) * 5;  // "done\n" each
    pointer_.Signal(signal);
    return Eventually([&] { return Read(done).size() >= lines; }, 20000);
}

std::string WaylandSession::Tree() {
    const std::string file = dir_ + "/tree.json";
    Child msg;
    if (!msg.Start({"/bin/sh", "-c", "exec swaymsg -t get_tree > '" + file + "'"}, Environment()) ||
        msg.Wait(20000) != 0)
        return "";
    return Read(file);
}

}  // namespace desktop
