// An hour of the saver (180000 frames of 20 ms; 20000 under the sanitizers)
// on the headless backend, with every surface lost every few thousand frames
// and a tick count that wraps half way: it ends by its close request with no
// message box, its resident memory stays flat from the first minute to the
// last, and the frames after each restore are those of the same show run
// without losses.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <vector>

#include "el/app/program.h"
#include "host/win_main.h"
#include "platform/resources.h"
#include "platform/run.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "resources/resources.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr long Frames = 20000;
// AddressSanitizer keeps freed blocks aside (256 MiB by default) to catch
// their use; every restore frees and loads the pictures again, so with that
// quarantine resident memory would grow by design. A small one keeps use
// after free caught right away and resident memory a measure of the program.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=1"; }
#else
constexpr long Frames = 180000;
#endif
constexpr long FramesPerMinute = 3000;  // at 20 ms
constexpr long LossEvery = 2999;        // every surface lost after frames 2999, 5998, ...
constexpr long FramesAfterLoss = 6;     // frames compared after each loss

long ResidentKiB() {
    long pages = 0, resident = 0;
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (f) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

struct Fingerprint {
    std::uint64_t hash = 14695981039346656037ull;
    long lit = 0;  // pixels that are not black
    bool operator==(const Fingerprint&) const = default;
};

Fingerprint FingerprintOf(const pf::PresentedFrame& frame) {
    Fingerprint f;
    for (BYTE b : frame.pixels) f.hash = (f.hash ^ b) * 1099511628211ull;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) f.lit += frame.Pixel(x, y) != 0;
    return f;
}

struct SoakRun {
    long frames = 0;
    int messageBoxes = 0;
    std::vector<Fingerprint> fingerprints;  // of the watched frames, in order
    std::vector<long> residentKiB;            // at the end of every minute
};

// Runs the saver in this process as WinMain does, watching frame by frame.
SoakRun RunSaver(const std::vector<long>& losses, const std::vector<long>& watched) {
    pf::Options o;
    o.video = "headless";
    o.virtualClock = true;
    o.tickStep = 20;
    o.tickStart = DWORD(0) - DWORD(Frames / 2 * 20);  // wraps half way
    o.epochSet = true;
    o.epoch = 902577600;
    o.frames = Frames;
    o.windowsDir = "/nonexistent-morivel-windows-dir";
    o.loseSurfacesAfter = losses;
    SoakRun run;
    if (!pf::Start(o)) return run;
    RegisterResources();
    char arguments[] = "/s";
    if (!StartSaver(GetModuleHandle(nullptr), arguments, SW_SHOWNORMAL)) return run;
    std::size_t next = 0;
    while (elSystem::MessageLoopPass()) {
        long n = pf::PresentedFrameCount();
        if (n == run.frames) continue;
        if (n != run.frames + 1) return run;  // a frame went by unwatched
        run.frames = n;
        if (next < watched.size() && watched[next] == n) {
            run.fingerprints.push_back(FingerprintOf(*pf::LastPresentedFrame()));
            ++next;
        }
        if (n % FramesPerMinute == 0) run.residentKiB.push_back(ResidentKiB());
    }
    run.messageBoxes = pf::RunMessageBoxCount();
    pf::Shutdown();
    return run;
}

// A run without losses in a child process that starts from the same state,
// side by side with this one; Collect gives its fingerprints.
class Reference {
public:
    explicit Reference(const std::vector<long>& watched) {
        int out[2];
        if (pipe(out) != 0) return;
        child_ = fork();
        if (child_ == 0) {
            close(out[0]);
            SoakRun run = RunSaver({}, watched);
            std::size_t bytes = run.fingerprints.size() * sizeof(Fingerprint);
            const char* p = reinterpret_cast<const char*>(run.fingerprints.data());
            for (std::size_t done = 0; done < bytes;) {
                ssize_t n = write(out[1], p + done, bytes - done);
                if (n <= 0) break;
                done += std::size_t(n);
            }
            _exit(0);
        }
        close(out[1]);
        fd_ = out[0];
    }
    std::vector<Fingerprint> Collect() {
        std::vector<Fingerprint> got;
        Fingerprint f;
        while (fd_ >= 0 && read(fd_, &f, sizeof f) == sizeof f) got.push_back(f);
        if (fd_ >= 0) close(fd_);
        int status = 0;
        if (child_ > 0) waitpid(child_, &status, 0);
        return got;
    }

private:
    pid_t child_ = -1;
    int fd_ = -1;
};

TEST(Soak, AnHourWithLostSurfacesAndAWrappingTickCount) {
    std::vector<long> losses, watched;
    for (long f = LossEvery; f + FramesAfterLoss < Frames; f += LossEvery) {
        losses.push_back(f);
        for (long k = 0; k <= FramesAfterLoss; ++k) watched.push_back(f + k);
    }
    Reference withoutLosses(watched);
    SoakRun run = RunSaver(losses, watched);
    std::vector<Fingerprint> reference = withoutLosses.Collect();

    EXPECT_EQ(run.frames, Frames) << "the show ends by its close request after the last frame";
    EXPECT_EQ(run.messageBoxes, 0) << "every reload worked";
    ASSERT_EQ(reference.size(), watched.size());
    ASSERT_EQ(run.fingerprints.size(), watched.size());
    // The frame of the restore lacks the blit that met the lost surface (it is
    // not repeated), at most one sparkle of five pixels; the rest are the same.
    for (std::size_t i = 0; i < watched.size(); ++i) {
        long after = (watched[i] - 1) % LossEvery;
        if (after == 0) EXPECT_LE(std::abs(run.fingerprints[i].lit - reference[i].lit), 5) << "frame " << watched[i];
        else EXPECT_TRUE(run.fingerprints[i] == reference[i]) << "frame " << watched[i];
    }

    ASSERT_EQ(run.residentKiB.size(), std::size_t(Frames / FramesPerMinute));
    long first = run.residentKiB.front();
    long most = *std::max_element(run.residentKiB.begin(), run.residentKiB.end());
    // Flat within 2 MiB: a picture kept by every one of the restores would
    // add 0.2 MiB each.
    EXPECT_LE(most - first, 2048) << "resident KiB from the first minute to the most: " << first << " to " << most;
    std::printf("resident memory at the end of each minute (KiB):");
    for (long kib : run.residentKiB) std::printf(" %ld", kib);
    std::printf("\n");
}

}  // namespace
