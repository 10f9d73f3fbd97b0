// Waiting on a condition itself rather than on a sleep: the check is repeated
// every few milliseconds until it holds or the deadline passes.
#pragma once
#include <time.h>

#include <functional>

inline bool Eventually(const std::function<bool()>& check, int timeoutMs) {
    auto now = [] {
        timespec t{};
        clock_gettime(CLOCK_MONOTONIC, &t);
        return (long long)t.tv_sec * 1000 + t.tv_nsec / 1000000;
    };
    const long long end = now() + timeoutMs;
    while (true) {
        if (check()) return true;
        if (now() > end) return false;
        timespec pause{0, 5000000L};
        nanosleep(&pause, nullptr);
    }
}
