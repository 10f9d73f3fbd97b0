// The RIFF WAVE reader: chunks are walked by their headers, an odd-sized
// chunk is followed by a pad byte, and 'data' is looked for from the first
// subchunk whether it comes before 'fmt ' or after it.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "el/sound/sound.h"
#include "platform/system.h"

namespace elSound {

namespace {

std::uint32_t Le32(const BYTE* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }

struct Riff {
    std::FILE* file = nullptr;
    long long fileSize = 0;
    long long end = 0;  // the end of the RIFF chunk's data

    bool ReadAt(long long at, void* out, std::size_t n) {
        return std::fseek(file, long(at), SEEK_SET) == 0 && std::fread(out, 1, n, file) == n;
    }
    // From the subchunk at 'at', the chunk named id: its data offset and size.
    bool Find(long long at, const char* id, long long& dataAt, std::uint32_t& size) {
        BYTE header[8];
        while (at + 8 <= end && ReadAt(at, header, 8)) {
            size = Le32(header + 4);
            if (std::memcmp(header, id, 4) == 0) {
                dataAt = at + 8;
                return true;
            }
            at += 8 + (long long)size + (size & 1);
        }
        return false;
    }
};

bool ReadFormat(Riff& riff, BYTE*& format) {
    long long at;
    std::uint32_t size;
    if (!riff.Find(12, "fmt ", at, size) || size < 16) return false;
    BYTE head[16];
    if (!riff.ReadAt(at, head, 16)) return false;
    std::uint16_t extra = 0;
    bool pcm = (head[0] | head[1] << 8) == WAVE_FORMAT_PCM;
    // Past the 16 bytes the file is read on, whatever the chunk's size says.
    if (!pcm && std::fread(&extra, 1, 2, riff.file) != 2) return false;
    format = static_cast<BYTE*>(std::malloc(18u + extra));
    if (!format) return false;
    std::memcpy(format, head, 16);
    format[16] = BYTE(extra);
    format[17] = BYTE(extra >> 8);
    return extra == 0 || std::fread(format + 18, 1, extra, riff.file) == extra;
}

}  // namespace

int ReadWave(const char* path, std::uint32_t* size, BYTE** format, BYTE** data) {
    *size = 0;
    *format = nullptr;
    *data = nullptr;
    Riff riff;
    riff.file = pf::OpenStream(path, "rb");
    bool ok = riff.file != nullptr;
    BYTE head[12];
    if (ok) {
        ok = std::fseek(riff.file, 0, SEEK_END) == 0 && (riff.fileSize = std::ftell(riff.file)) >= 0 &&
             riff.ReadAt(0, head, 12) && !std::memcmp(head, "RIFF", 4) && !std::memcmp(head + 8, "WAVE", 4);
    }
    riff.end = ok ? 8 + (long long)Le32(head + 4) : 0;
    ok = ok && ReadFormat(riff, *format);
    long long at = 0;
    std::uint32_t length = 0;
    ok = ok && riff.Find(12, "data", at, length);
    // A chunk claiming more than the file holds, or more than a sound buffer
    // takes, is refused before anything that large is allocated or read.
    ok = ok && (long long)length <= riff.fileSize - at && length <= DSBSIZE_MAX;
    if (ok) *data = static_cast<BYTE*>(std::malloc(length ? length : 1));
    ok = ok && *data && (length == 0 || riff.ReadAt(at, *data, length));
    if (riff.file) std::fclose(riff.file);
    if (ok) {
        *size = length;
        return 0;
    }
    std::free(*format);
    std::free(*data);
    *format = nullptr;
    *data = nullptr;
    return 1;
}

}  // namespace elSound
