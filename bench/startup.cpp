// Start-up: the saver's first frame and exit, headless (`morivel
// --video=headless --frames=1`), against a trivial C++ program on the same
// C++ runtime, each a whole process, run in turn. CPU is what the kernel
// charged each (user and system); wall is from start to end.
#include <benchmark/benchmark.h>

#include "bench/process_runs.h"

namespace {

void BM_StartUpAgainstTrivial(benchmark::State& state) {
    const std::vector<std::string> saver{MORIVEL_SAVER, "--video=headless", "--frames=1", "/s"};
    const std::vector<std::string> trivial{MORIVEL_TRIVIAL_CXX};
    bench_process::Cost ours, peer;
    long turn = 0;
    for (auto _ : state) {
        if (turn++ % 2 == 0) {
            ours += bench_process::Run(saver);
            peer += bench_process::Run(trivial);
        } else {
            peer += bench_process::Run(trivial);
            ours += bench_process::Run(saver);
        }
    }
    const double runs = double(state.iterations());
    state.counters["saver_cpu_us"] = ours.cpuNs / runs / 1e3;
    state.counters["trivial_cpu_us"] = peer.cpuNs / runs / 1e3;
    state.counters["cpu_ratio"] = ours.cpuNs / peer.cpuNs;
    state.counters["saver_wall_us"] = ours.wallNs / runs / 1e3;
    state.counters["trivial_wall_us"] = peer.wallNs / runs / 1e3;
    state.counters["wall_ratio"] = ours.wallNs / peer.wallNs;
}
BENCHMARK(BM_StartUpAgainstTrivial)->Unit(benchmark::kMicrosecond)->Iterations(300)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
