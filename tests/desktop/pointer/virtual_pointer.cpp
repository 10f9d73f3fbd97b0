// A pointer on a Wayland seat for the desktop tests, through the compositor's
// virtual-pointer protocol: virtual_pointer DONE WIDTH HEIGHT X Y makes the
// pointer and puts it at (X, Y) of the WIDTH x HEIGHT output; then each
// SIGUSR1 clicks the left button and each SIGUSR2 moves the pointer 100
// pixels to the right or back, until SIGTERM. A line is added to the file
// DONE when the compositor has the pointer and after each click or move, so
// that the test knows when it may ask for the next (signals of one kind sent
// at once would count as one).
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The protocol's two interfaces, as its description defines them (version 1).
extern const wl_interface VirtualPointer;
const wl_interface* createTypes[] = {&wl_seat_interface, &VirtualPointer};
const wl_interface* noTypes[] = {nullptr, nullptr, nullptr, nullptr, nullptr};
const wl_message managerRequests[] = {{"create_virtual_pointer", "?on", createTypes},
                                      {"destroy", "", noTypes}};
const wl_interface Manager = {"zwlr_virtual_pointer_manager_v1", 1, 2, managerRequests, 0, nullptr};
const wl_message pointerRequests[] = {
    {"motion", "uff", noTypes},   {"motion_absolute", "uuuuu", noTypes},
    {"button", "uuu", noTypes},   {"axis", "uuf", noTypes},
    {"frame", "", noTypes},       {"axis_source", "u", noTypes},
    {"axis_stop", "uu", noTypes}, {"axis_discrete", "uufi", noTypes},
    {"destroy", "", noTypes}};
const wl_interface VirtualPointer = {"zwlr_virtual_pointer_v1", 1, 9, pointerRequests, 0, nullptr};
enum { MotionAbsolute = 1, Button = 2, Frame = 4, Destroy = 8 };
constexpr uint32_t LeftButton = 0x110;  // BTN_LEFT

wl_seat* seat = nullptr;
wl_proxy* manager = nullptr;

void Global(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    if (!std::strcmp(interface, "wl_seat") && !seat)
        seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (!std::strcmp(interface, Manager.name))
        manager = static_cast<wl_proxy*>(wl_registry_bind(registry, name, &Manager, 1));
}
void GlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener registryListener = {Global, GlobalRemove};

// One line more in the file DONE.
bool Done(const char* done) {
    int fd = open(done, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    bool written = fd >= 0 && write(fd, "done\n", 5) == 5;
    if (fd >= 0) close(fd);
    return written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: virtual_pointer DONE WIDTH HEIGHT X Y\n");
        return 2;
    }
    const uint32_t width = uint32_t(std::strtoul(argv[2], nullptr, 0));
    const uint32_t height = uint32_t(std::strtoul(argv[3], nullptr, 0));
    const uint32_t x = uint32_t(std::strtoul(argv[4], nullptr, 0));
    const uint32_t y = uint32_t(std::strtoul(argv[5], nullptr, 0));
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGUSR1);
    sigaddset(&signals, SIGUSR2);
    sigaddset(&signals, SIGTERM);
    sigprocmask(SIG_BLOCK, &signals, nullptr);

    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "virtual_pointer: no Wayland display\n");
        return 1;
    }
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, nullptr);
    wl_display_roundtrip(display);
    if (!seat || !manager) {
        std::fprintf(stderr, "virtual_pointer: the compositor has no virtual pointers\n");
        return 1;
    }
    wl_proxy* pointer = wl_proxy_marshal_constructor(manager, 0, &VirtualPointer, seat, nullptr);
    uint32_t time = 0;
    auto moveTo = [&](uint32_t at) {
        wl_proxy_marshal(pointer, MotionAbsolute, time += 10, at, y, width, height);
        wl_proxy_marshal(pointer, Frame);
    };
    moveTo(x);
    if (wl_display_roundtrip(display) < 0 || !Done(argv[1])) return 1;

    bool right = false;
    for (;;) {
        int got = 0;
        if (sigwait(&signals, &got) != 0 || got == SIGTERM) break;
        if (got == SIGUSR1) {
            const uint32_t states[] = {WL_POINTER_BUTTON_STATE_PRESSED,
                                       WL_POINTER_BUTTON_STATE_RELEASED};
            for (uint32_t state : states) {
                wl_proxy_marshal(pointer, Button, time += 10, LeftButton, state);
                wl_proxy_marshal(pointer, Frame);
            }
        } else {
            right = !right;
            moveTo(right ? x + 100 : x);
        }
        if (wl_display_roundtrip(display) < 0 || !Done(argv[1])) return 1;
    }
    wl_proxy_marshal(pointer, Destroy);
    wl_proxy_destroy(pointer);
    wl_proxy_destroy(manager);
    wl_seat_destroy(seat);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return 0;
}
