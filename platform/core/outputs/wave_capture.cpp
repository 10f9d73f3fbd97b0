// A 16-bit stereo WAVE file of everything mixed. The samples are written in
// pieces, each followed by the header rewritten for the samples on disk, so
// that the file is a whole WAVE file at every moment; a write that fails ends
// the program with the file cut to its whole frames.
#include "platform/core/outputs/wave_capture.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/core/system/ending.h"

namespace pf {
namespace {

constexpr std::size_t HeaderBytes = 44;
constexpr std::size_t PieceBytes = 64 * 1024;  // about 0.37 s
// A RIFF file ends at 4 GiB.
constexpr std::uint64_t MaxDataBytes = 0xFFFFFFFFu - 36 - 3;

void Put32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = std::uint8_t(v >> (8 * i));
}
void Put16(std::uint8_t* p, std::uint16_t v) {
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
}

class Capture {
public:
    explicit Capture(std::string path) : path_(std::move(path)) {}
    ~Capture() { Finish(); }

    bool Open(std::string& error) {
        fd_ = open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd_ < 0 || !PutHeader()) {
            error = "cannot create the sound capture " + path_ + ": " + std::strerror(errno);
            if (fd_ >= 0) close(fd_);
            fd_ = -1;
            return false;
        }
        pending_.reserve(PieceBytes);
        return true;
    }

    void Write(const std::int16_t* frames, int count) {
        if (fd_ < 0) return;
        for (int i = 0; i < 2 * count; ++i) {
            std::uint8_t b[2];
            Put16(b, std::uint16_t(frames[i]));
            pending_.insert(pending_.end(), b, b + 2);
        }
        if (pending_.size() >= PieceBytes) Flush();
    }

    // What is pending written and the header completed; the file closed.
    void Finish() {
        if (fd_ < 0) return;
        Flush();
        if (fd_ < 0) return;
        int fd = fd_;
        fd_ = -1;
        if (close(fd) != 0) Fail(errno);
    }

private:
    bool PutHeader() {
        std::uint8_t h[HeaderBytes];
        std::uint32_t data = std::uint32_t(written_);
        std::memcpy(h, "RIFF", 4);
        Put32(h + 4, 36 + data);
        std::memcpy(h + 8, "WAVEfmt ", 8);
        Put32(h + 16, 16);
        Put16(h + 20, 1);
        Put16(h + 22, 2);
        Put32(h + 24, CaptureRate);
        Put32(h + 28, CaptureRate * 4);
        Put16(h + 32, 4);
        Put16(h + 34, 16);
        std::memcpy(h + 36, "data", 4);
        Put32(h + 40, data);
        return pwrite(fd_, h, sizeof h, 0) == ssize_t(sizeof h);
    }

    void Flush() {
        if (pending_.empty()) return;
        if (written_ + pending_.size() > MaxDataBytes) {
            pending_.resize(std::size_t(MaxDataBytes - written_) & ~std::size_t(3));
            Write(pending_.data(), pending_.size());
            if (fd_ >= 0) Fail(EFBIG);
            return;
        }
        Write(pending_.data(), pending_.size());
    }

    void Write(const std::uint8_t* bytes, std::size_t size) {
        for (std::size_t done = 0; done < size;) {
            ssize_t n = pwrite(fd_, bytes + done, size - done, off_t(HeaderBytes + written_));
            if (n > 0) {
                done += std::size_t(n);
                written_ += std::uint64_t(n);
            } else if (n < 0 && errno != EINTR) {
                Fail(errno);
                return;
            }
        }
        pending_.clear();
        if (!PutHeader()) Fail(errno);
    }

    // The file keeps the whole frames that reached it, with a header that
    // says so (rewriting it takes no room on a full file system), and the
    // program ends.
    void Fail(int error) {
        if (fd_ >= 0) {
            written_ -= written_ % 4;
            int cut = ftruncate(fd_, off_t(HeaderBytes + written_));
            bool told = PutHeader();
            (void)cut;
            (void)told;
            close(fd_);
            fd_ = -1;
        }
        EndForFailedOutput(
            "cannot write the sound capture " + path_ + ": " +
            (error == EFBIG ? "it is at the 4 GiB limit of a WAVE file" : std::strerror(error)));
    }

    std::string path_;
    int fd_ = -1;
    std::uint64_t written_ = 0;  // sample bytes on disk
    std::vector<std::uint8_t> pending_;
};

}  // namespace

std::unique_ptr<sound::Output> OpenClockedAudio(const Options& options,
                                                std::function<std::uint64_t()> clockMs,
                                                std::string& error) {
    if (options.audioCapture.empty())
        return sound::MakeClockedOutput(CaptureRate, std::move(clockMs), nullptr, nullptr);
    auto capture = std::make_shared<Capture>(options.audioCapture);
    if (!capture->Open(error)) return nullptr;  // as a device that does not open
    return sound::MakeClockedOutput(
        CaptureRate, std::move(clockMs),
        [capture](const std::int16_t* frames, int count) { capture->Write(frames, count); },
        [capture] { capture->Finish(); });
}

}  // namespace pf
