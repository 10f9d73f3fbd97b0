// A keyboard on a Wayland seat for the desktop tests, through the compositor's
// virtual-keyboard protocol: virtual_keyboard READY KEY makes the keyboard,
// creates the file READY once the compositor has it, and then presses and
// releases the key KEY (an evdev code) each time it gets SIGUSR1, until
// SIGTERM. Being there before the program starts, the keyboard is on the seat
// when the program looks for one.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tests/desktop/seat_client.h"

namespace {

// The protocol's two interfaces, as its description defines them.
extern const wl_interface VirtualKeyboard;
const wl_interface* createTypes[] = {&wl_seat_interface, &VirtualKeyboard};
const wl_interface* noTypes[] = {nullptr, nullptr, nullptr, nullptr};
const wl_message managerRequests[] = {{"create_virtual_keyboard", "on", createTypes}};
const wl_interface Manager = {"zwp_virtual_keyboard_manager_v1", 1, 1, managerRequests, 0, nullptr};
const wl_message keyboardRequests[] = {{"keymap", "uhu", noTypes},
                                       {"key", "uuu", noTypes},
                                       {"modifiers", "uuuu", noTypes},
                                       {"destroy", "", noTypes}};
const wl_interface VirtualKeyboard = {"zwp_virtual_keyboard_v1", 1, 4,
                                      keyboardRequests,          0, nullptr};
enum { Keymap = 0, Key = 1 };

// The default keymap (evdev codes, US layout) in a file the compositor maps.
int KeymapFile(uint32_t& size) {
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    xkb_keymap* keymap =
        context ? xkb_keymap_new_from_names(context, nullptr, XKB_KEYMAP_COMPILE_NO_FLAGS)
                : nullptr;
    char* text = keymap ? xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1) : nullptr;
    int fd = text ? memfd_create("keymap", MFD_CLOEXEC) : -1;
    size = text ? uint32_t(std::strlen(text) + 1) : 0;
    if (fd >= 0 && write(fd, text, size) != ssize_t(size)) {
        close(fd);
        fd = -1;
    }
    std::free(text);
    xkb_keymap_unref(keymap);
    xkb_context_unref(context);
    return fd;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: virtual_keyboard READY KEY\n");
        return 2;
    }
    const uint32_t key = uint32_t(std::strtoul(argv[2], nullptr, 0));
    seat::Client c;
    if (!seat::Connect(c, "virtual_keyboard", Manager, "virtual keyboards", {SIGUSR1, SIGTERM}))
        return 1;
    wl_proxy* keyboard =
        wl_proxy_marshal_constructor(c.manager, 0, &VirtualKeyboard, c.seat, nullptr);
    uint32_t size = 0;
    int fd = KeymapFile(size);
    if (fd < 0) {
        std::fprintf(stderr, "virtual_keyboard: no keymap\n");
        return 1;
    }
    wl_proxy_marshal(keyboard, Keymap, uint32_t(WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1), fd, size);
    close(fd);
    if (wl_display_roundtrip(c.display) < 0) return 1;
    close(open(argv[1], O_WRONLY | O_CREAT | O_TRUNC, 0644));

    uint32_t time = 0;
    for (int got; (got = seat::NextSignal(c)) && got != SIGTERM;) {
        wl_proxy_marshal(keyboard, Key, time += 10, key, uint32_t(WL_KEYBOARD_KEY_STATE_PRESSED));
        wl_proxy_marshal(keyboard, Key, time += 10, key, uint32_t(WL_KEYBOARD_KEY_STATE_RELEASED));
        if (wl_display_roundtrip(c.display) < 0) return 1;
    }
    wl_proxy_destroy(keyboard);
    seat::Disconnect(c);
    return 0;
}
