// A 16-bit stereo WAVE file of everything mixed; its header is completed at the end.
#include "platform/core/outputs/wave_capture.h"

#include <cstdio>
#include <cstring>

#include "platform/run.h"

namespace pf {
namespace {

void Put32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = std::uint8_t(v >> (8 * i));
}
void Put16(std::uint8_t* p, std::uint16_t v) {
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
}

void WriteHeader(std::FILE* f, std::uint32_t dataBytes) {
    std::uint8_t h[44];
    std::memcpy(h, "RIFF", 4);
    Put32(h + 4, 36 + dataBytes);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    Put32(h + 16, 16);
    Put16(h + 20, 1);
    Put16(h + 22, 2);
    Put32(h + 24, CaptureRate);
    Put32(h + 28, CaptureRate * 4);
    Put16(h + 32, 4);
    Put16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    Put32(h + 40, dataBytes);
    std::fseek(f, 0, SEEK_SET);
    std::fwrite(h, 1, sizeof h, f);
}

struct Capture {
    std::FILE* file = nullptr;
    std::string path;
    std::uint64_t bytes = 0;
    bool failed = false;

    void Write(const std::int16_t* frames, int count) {
        if (!file || failed) return;
        std::uint8_t out[4096 * 4];
        while (count > 0) {
            int n = count < 4096 ? count : 4096;
            for (int i = 0; i < 2 * n; ++i) Put16(out + 2 * i, std::uint16_t(frames[i]));
            if (std::fwrite(out, 4, std::size_t(n), file) != std::size_t(n)) Fail();
            bytes += std::uint64_t(n) * 4;
            frames += 2 * n;
            count -= n;
        }
        // A RIFF file ends at 4 GiB; the capture stops short of it.
        if (bytes > 0xFFFFFF00u - 4096 * 4) Fail();
    }
    void Fail() {
        if (!failed)
            std::fprintf(stderr, "%s: cannot write the sound capture %s\n", pf::ProgramName(),
                         path.c_str());
        failed = true;
    }
    void Finish() {
        if (!file) return;
        WriteHeader(file, std::uint32_t(bytes));
        if (std::fclose(file) != 0) Fail();
        file = nullptr;
    }
};

}  // namespace

std::unique_ptr<sound::Output> OpenClockedAudio(const Options& options,
                                                std::function<std::uint64_t()> clockMs,
                                                std::string& error) {
    if (options.audioCapture.empty()) return sound::MakeClockedOutput(CaptureRate, std::move(clockMs), nullptr, nullptr);
    auto capture = std::make_shared<Capture>();
    capture->path = options.audioCapture;
    capture->file = std::fopen(options.audioCapture.c_str(), "wb");
    if (!capture->file) {
        error = "cannot create the sound capture " + options.audioCapture;
        return nullptr;
    }
    WriteHeader(capture->file, 0);
    return sound::MakeClockedOutput(
        CaptureRate, std::move(clockMs),
        [capture](const std::int16_t* frames, int count) { capture->Write(frames, count); },
        [capture] { capture->Finish(); });
}

}  // namespace pf
