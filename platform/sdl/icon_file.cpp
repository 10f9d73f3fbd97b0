// The .ico container and its bitmap and PNG pictures.
#include "platform/sdl/icon_file.h"

#include <cstring>
#include <string>

#include "platform/core/draw/png_module.h"
#include "platform/core/system/module.h"

EL_MODULE_LINKED(png);

namespace pf::sdl {
namespace {

struct Bytes {
    const std::uint8_t* data;
    std::size_t size;
    bool Has(std::size_t offset, std::size_t count) const {
        // Subtracting instead of adding offset and count keeps a huge value from wrapping round
        // and passing.
        return offset <= size && count <= size - offset;
    }
    // Low byte first: 0x34 0x12 reads as 0x1234.
    unsigned U16(std::size_t at) const { return data[at] | unsigned(data[at + 1]) << 8; }
    std::uint32_t U32(std::size_t at) const { return U16(at) | std::uint32_t(U16(at + 2)) << 16; }
};

struct Entry {
    int width, bits;
    std::size_t offset, size;
};

bool BestEntry(const Bytes& file, Entry& best) {
    if (!file.Has(0, 6) || file.U16(0) != 0 || file.U16(2) != 1) return false;
    unsigned count = file.U16(4);
    bool found = false;
    for (unsigned i = 0; i < count; ++i) {
        std::size_t at = 6 + std::size_t(i) * 16;
        // A directory that is cut short fails the whole file, whereas an entry whose picture lies
        // outside the file is merely passed over.
        if (!file.Has(at, 16)) return false;
        // The width is a single byte, in which 0 stands for 256.
        Entry e{file.data[at] ? file.data[at] : 256, int(file.U16(at + 6)), file.U32(at + 12),
                file.U32(at + 8)};
        if (!file.Has(e.offset, e.size) || e.size == 0) continue;
        // The widest wins, then the one with more bits; on a full tie the earlier entry stays.
        if (!found || e.width > best.width || (e.width == best.width && e.bits > best.bits)) {
            best = e;
            found = true;
        }
    }
    return found;
}

bool DecodePng(const Bytes& b, IconPicture& out) {
    std::string error;
    auto* png = static_cast<const PngModule*>(LoadModule("png", el_png_module, error));
    return png && png->readArgb(b.data, b.size, 1024, out.width, out.height, out.argb);
}

// Rows are padded to whole 4-byte units: 5 pixels of 24 bits are 120 bits and take 16 bytes.
std::size_t RowBytes(int width, int bits) { return ((std::size_t(width) * bits + 31) / 32) * 4; }

// A device-independent bitmap: header, palette, colour rows, then the 1-bit mask.
bool DecodeDib(const Bytes& b, IconPicture& out) {
    if (!b.Has(0, 40)) return false;
    std::uint32_t header = b.U32(0);
    // The stored height covers colour rows and mask together, so 64 means a picture 32 high.
    int width = int(b.U32(4)), height = int(b.U32(8)) / 2, bits = int(b.U16(14));
    std::uint32_t compression = b.U32(16), used = b.U32(32);
    if (header < 40 || header > b.size || compression != 0) return false;
    if (width <= 0 || width > 1024 || height <= 0 || height > 1024) return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return false;
    // A colour count of 0, or one too large for the depth, means the full palette, such as 16
    // colours for 4 bits.
    std::size_t colours = bits <= 8 ? (used && used <= (1u << bits) ? used : 1u << bits) : 0;
    std::size_t palette = header, pixels = palette + colours * 4;
    std::size_t rowBytes = RowBytes(width, bits), maskRow = RowBytes(width, 1);
    std::size_t mask = pixels + rowBytes * height;
    // The palette lies before the pixels, so this check covers it as well. A missing mask is no
    // failure.
    if (!b.Has(pixels, rowBytes * height)) return false;
    bool hasMask = b.Has(mask, maskRow * height);
    out.width = width;
    out.height = height;
    out.argb.assign(std::size_t(width) * height, 0);
    bool anyAlpha = false;
    for (int y = 0; y < height; ++y) {
        // Rows are stored bottom up.
        const std::uint8_t* row = b.data + pixels + rowBytes * (height - 1 - y);
        for (int x = 0; x < width; ++x) {
            std::uint32_t c;
            if (bits == 32) {
                c = row[x * 4] | row[x * 4 + 1] << 8 | row[x * 4 + 2] << 16 |
                    std::uint32_t(row[x * 4 + 3]) << 24;
            } else if (bits == 24) {
                c = row[x * 3] | row[x * 3 + 1] << 8 | row[x * 3 + 2] << 16 | 0xFF000000u;
            } else {
                // The leftmost pixel sits in the highest bits: with 4 bits, x = 1 gives shift 0,
                // the low half of the byte.
                int perByte = 8 / bits, shift = 8 - bits * (x % perByte + 1);
                std::size_t index = (row[x / perByte] >> shift) & ((1u << bits) - 1);
                // Keeps the lookup within a palette shorter than the depth allows.
                if (index >= colours) index = 0;
                const std::uint8_t* p = b.data + palette + index * 4;
                c = p[0] | p[1] << 8 | p[2] << 16 | 0xFF000000u;
            }
            anyAlpha = anyAlpha || (bits == 32 && (c >> 24) != 0);
            out.argb[std::size_t(y) * width + x] = c;
        }
    }
    // Real alpha makes the mask needless. If alpha is 0 throughout, the picture would be
    // invisible, so the mask decides instead.
    if (bits == 32 && anyAlpha) return true;
    for (int y = 0; y < height && hasMask; ++y) {
        const std::uint8_t* row = b.data + mask + maskRow * (height - 1 - y);
        for (int x = 0; x < width; ++x) {
            std::uint32_t& c = out.argb[std::size_t(y) * width + x];
            bool transparent = (row[x / 8] >> (7 - x % 8)) & 1;
            c = transparent ? 0 : (c | 0xFF000000u);
        }
    }
    return true;
}

}  // namespace

// out is emptied at the start and again on failure, so the caller gets a complete picture or none.
bool DecodeIconFile(const void* data, std::size_t size, IconPicture& out) {
    out = IconPicture{};
    if (!data) return false;
    Bytes file{static_cast<const std::uint8_t*>(data), size};
    Entry e{};
    if (!BestEntry(file, e)) return false;
    Bytes picture{file.data + e.offset, e.size};
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    bool ok = picture.Has(0, 8) && std::memcmp(picture.data, signature, 8) == 0
                  ? DecodePng(picture, out)
                  : DecodeDib(picture, out);
    if (!ok) out = IconPicture{};
    return ok;
}

}  // namespace pf::sdl
