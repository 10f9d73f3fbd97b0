// A pointer on a Wayland seat for the desktop tests, through the compositor's
// virtual-pointer protocol: virtual_pointer DONE WIDTH HEIGHT X Y makes the
// pointer and puts it at (X, Y) of the WIDTH x HEIGHT output; then each
// SIGUSR1 clicks the left button and each SIGUSR2 moves the pointer 100
// pixels to the right or back, until SIGTERM. A line is added to the file
// DONE when the compositor has the pointer and after each click or move, so
// that the test knows when it may ask for the next (signals of one kind sent
// at once would count as one).
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "tests/desktop/seat_client.h"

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
    seat::Client c;
    if (!seat::Connect(c, "virtual_pointer", Manager, "virtual pointers",
                       {SIGUSR1, SIGUSR2, SIGTERM}))
        return 1;
    wl_proxy* pointer =
        wl_proxy_marshal_constructor(c.manager, 0, &VirtualPointer, c.seat, nullptr);
    uint32_t time = 0;
    auto moveTo = [&](uint32_t at) {
        wl_proxy_marshal(pointer, MotionAbsolute, time += 10, at, y, width, height);
        wl_proxy_marshal(pointer, Frame);
    };
    moveTo(x);
    if (wl_display_roundtrip(c.display) < 0 || !Done(argv[1])) return 1;

    bool right = false;
    for (int got; (got = seat::NextSignal(c)) && got != SIGTERM;) {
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
        if (wl_display_roundtrip(c.display) < 0 || !Done(argv[1])) return 1;
    }
    wl_proxy_marshal(pointer, Destroy);
    wl_proxy_destroy(pointer);
    seat::Disconnect(c);
    return 0;
}
