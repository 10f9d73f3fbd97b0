// Whole processes measured from outside: a command started, its output
// dropped, and the CPU time the kernel charged it (user and system, as wait4
// reports it) and its wall time taken once it has ended.
#pragma once
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/show_frame.h"

extern char** environ;

namespace bench_process {

struct Cost {
    double cpuNs = 0, wallNs = 0;
    Cost& operator+=(const Cost& o) {
        cpuNs += o.cpuNs;
        wallNs += o.wallNs;
        return *this;
    }
};

inline double Ns(const timeval& t) { return double(t.tv_sec) * 1e9 + double(t.tv_usec) * 1e3; }

// Runs the command to its end; exits the benchmark when it cannot be started
// or fails, as the figures would mean nothing.
inline Cost Run(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const double t0 = bench_show::NowNs();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", argv[0]);
        std::exit(1);
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const double t1 = bench_show::NowNs();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed (status %d)\n", argv[0], status);
        std::exit(1);
    }
    return Cost{Ns(usage.ru_utime) + Ns(usage.ru_stime), t1 - t0};
}

}  // namespace bench_process
