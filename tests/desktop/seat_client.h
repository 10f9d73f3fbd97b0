// What the tests' virtual keyboard and virtual pointer share: a client of the
// compositor with its first seat and the manager of a virtual-device protocol
// bound, driven by signals that it waits for with sigwait.
#pragma once
#include <signal.h>
#include <wayland-client.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace seat {

struct Client {
    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    wl_seat* seat = nullptr;
    wl_proxy* manager = nullptr;
    const wl_interface* managerInterface = nullptr;
    sigset_t signals;  // blocked, for sigwait
};

inline void Global(void* data, wl_registry* registry, uint32_t name, const char* interface,
                   uint32_t) {
    Client& c = *static_cast<Client*>(data);
    if (!std::strcmp(interface, "wl_seat") && !c.seat)
        c.seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (!std::strcmp(interface, c.managerInterface->name))
        c.manager = static_cast<wl_proxy*>(wl_registry_bind(registry, name, c.managerInterface, 1));
}
inline void GlobalRemove(void*, wl_registry*, uint32_t) {}
inline const wl_registry_listener RegistryListener = {Global, GlobalRemove};

// Blocks the signals, connects and binds the seat and the manager. False, with
// the reason on stderr after the program's name, when there is no compositor or
// it has no such manager ("the compositor has no DEVICES").
inline bool Connect(Client& c, const char* program, const wl_interface& manager,
                    const char* devices, std::initializer_list<int> signals) {
    sigemptyset(&c.signals);
    for (int s : signals) sigaddset(&c.signals, s);
    sigprocmask(SIG_BLOCK, &c.signals, nullptr);
    c.managerInterface = &manager;
    c.display = wl_display_connect(nullptr);
    if (!c.display) {
        std::fprintf(stderr, "%s: no Wayland display\n", program);
        return false;
    }
    c.registry = wl_display_get_registry(c.display);
    wl_registry_add_listener(c.registry, &RegistryListener, &c);
    wl_display_roundtrip(c.display);
    if (!c.seat || !c.manager) {
        std::fprintf(stderr, "%s: the compositor has no %s\n", program, devices);
        return false;
    }
    return true;
}

// The next signal, 0 when the wait fails.
inline int NextSignal(Client& c) {
    int got = 0;
    return sigwait(&c.signals, &got) == 0 ? got : 0;
}

inline void Disconnect(Client& c) {
    wl_proxy_destroy(c.manager);
    wl_seat_destroy(c.seat);
    wl_registry_destroy(c.registry);
    wl_display_disconnect(c.display);
}

}  // namespace seat
