// Bounded BMP decoding: every read is checked against the size of the input.
#include "platform/core/draw/bmp.h"

#include "platform/core/draw/pixel_kernels.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <utility>

namespace pf {

namespace {

// Decodes BMP input in two stages. ReadLayout turns the headers into a Layout and refuses bad
// sizes, formats and offsets; then DecodeUncompressed or RleDecoder produces rows one at a time
// and passes them to a RowSink. DecodeBmp supplies a sink that gathers the rows into one picture,
// while CheckBmp tests the input without keeping pixels. Reader's accessors do not check bounds,
// so a caller must use Has, or rely on a check already made, before it reads.
constexpr std::size_t FileHeaderSize = 14;
constexpr std::uint32_t CoreHeaderSize = 12, InfoHeaderSize = 40, MasksInHeaderSize = 52;
// Allowance in ReadLayout's RLE size limit: a picture of at most 65536 pixels passes it however
// short its stream is.
constexpr std::uint64_t RleAlwaysPixels = 256 * 256;
constexpr std::uint32_t BiRgb = 0, BiRle8 = 1, BiRle4 = 2, BiBitfields = 3, BiAlphaBitfields = 6;

class Reader {
public:
    Reader(const void* data, std::size_t size)
        : data_(static_cast<const std::uint8_t*>(data)), size_(size) {}

    std::size_t Size() const { return size_; }
    // Comparing against size_ - offset avoids wraparound: offset + count could overflow for huge
    // values, while the subtraction cannot once offset <= size_ holds.
    bool Has(std::uint64_t offset, std::uint64_t count) const {
        return offset <= size_ && count <= size_ - offset;
    }
    std::uint8_t U8(std::size_t at) const { return data_[at]; }
    const std::uint8_t* At(std::size_t at) const { return data_ + at; }
    // Built byte by byte, low byte first, so it works at any alignment and on any host byte order.
    std::uint16_t U16(std::size_t at) const {
        return std::uint16_t(data_[at] | (data_[at + 1] << 8));
    }
    std::uint32_t U32(std::size_t at) const {
        return std::uint32_t(U16(at)) | (std::uint32_t(U16(at + 2)) << 16);
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
};

// What the headers say, with every offset relative to the start of the input.
struct Layout {
    std::int64_t width = 0, height = 0;
    bool topDown = false;
    int bits = 0;
    std::uint32_t compression = BiRgb;
    std::array<std::uint32_t, 3> masks{};
    std::size_t paletteOffset = 0, paletteEntrySize = 4;
    std::uint64_t paletteCount = 0;  // entries to read for the colour table
    std::uint64_t pixelOffset = 0;
};

// Sizes here are unsigned 16-bit, so this form is never top-down, and compression keeps its BiRgb
// default. ReadLayout has already checked that all 12 bytes are present.
void ReadCoreHeader(const Reader& in, std::size_t at, Layout& layout) {
    layout.width = in.U16(at + 4);
    layout.height = in.U16(at + 6);
    layout.bits = in.U16(at + 10);
    layout.paletteEntrySize = 3;
    layout.paletteOffset = at + CoreHeaderSize;
    // This header has no colour count, so the depth gives it: 4 bits means 16 entries, and depths
    // above 8 have no table.
    layout.paletteCount = layout.bits <= 8 ? (1u << layout.bits) : 0;
}

bool ReadInfoHeader(const Reader& in, std::size_t at, std::uint32_t headerSize, Layout& layout) {
    layout.width = std::int32_t(in.U32(at + 4));
    // Widened to 64 bits before the sign is dropped, because the lowest 32-bit value has no
    // positive 32-bit counterpart.
    std::int64_t height = std::int32_t(in.U32(at + 8));
    layout.topDown = height < 0;
    layout.height = height < 0 ? -height : height;
    layout.bits = in.U16(at + 14);
    layout.compression = in.U32(at + 16);
    std::uint32_t colorsUsed = in.U32(at + 32);

    std::size_t maskBytes = 0;
    if (layout.compression == BiBitfields || layout.compression == BiAlphaBitfields) {
        std::size_t maskAt = at + InfoHeaderSize;
        // The masks start 40 bytes into the header in both cases. From 52 bytes on they are part
        // of the header, whose presence is already checked; in a shorter one they lie behind it,
        // need their own check and push the palette back by maskBytes.
        if (headerSize < MasksInHeaderSize) {
            // The masks follow a plain info header.
            maskBytes = layout.compression == BiAlphaBitfields ? 16 : 12;
            if (!in.Has(maskAt, maskBytes)) return false;
        }
        // Three masks are read even when maskBytes is 16; the fourth is only stepped over.
        for (int i = 0; i < 3; ++i) layout.masks[i] = in.U32(maskAt + 4 * i);
    }
    layout.paletteOffset = at + headerSize + maskBytes;
    // A count of 0 stands for the full table, so an 8-bit picture then has 256 entries.
    if (layout.bits <= 8)
        layout.paletteCount = colorsUsed != 0 ? colorsUsed : (1u << layout.bits);
    else
        layout.paletteCount = colorsUsed;  // an optional table, skipped
    return true;
}

// Later code relies on these limits: they keep the stride and pixel count products far from
// overflow, let width and height fit an int, and leave DecodeRow only the depths its switch
// handles.
bool ValidFormat(const Layout& layout) {
    if (layout.width < 1 || layout.height < 1 || layout.width > MaxBitmapSide ||
        layout.height > MaxBitmapSide ||
        std::int64_t(layout.width) * layout.height > MaxBitmapPixels)
        return false;
    int bits = layout.bits;
    switch (layout.compression) {
    case BiRgb:
        return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    // Top-down RLE is refused because RleDecoder numbers its rows from the bottom only.
    case BiRle8:
        return bits == 8 && !layout.topDown;
    case BiRle4:
        return bits == 4 && !layout.topDown;
    case BiBitfields:
    case BiAlphaBitfields:
        return bits == 16 || bits == 32;
    default:
        return false;
    }
}

// Finds the headers, the colour table and the pixel data.
bool ReadLayout(const Reader& in, Layout& layout) {
    std::size_t at = 0;
    std::uint32_t fileOffset = 0;
    // The file header is optional. Input without it begins directly with the size field of the
    // bitmap header, so at stays 0.
    bool hasFileHeader = in.Has(0, 2) && in.U8(0) == 'B' && in.U8(1) == 'M';
    if (hasFileHeader) {
        if (!in.Has(0, FileHeaderSize)) return false;
        fileOffset = in.U32(10);
        at = FileHeaderSize;
    }
    if (!in.Has(at, 4)) return false;
    std::uint32_t headerSize = in.U32(at);
    // Accepts exactly 12, or 40 and above. Longer headers are read as an info header, and their
    // extra bytes are skipped through headerSize.
    if (headerSize != CoreHeaderSize && headerSize < InfoHeaderSize) return false;
    // This one check covers the fixed fields that ReadCoreHeader and ReadInfoHeader read without
    // checks of their own.
    if (!in.Has(at, headerSize)) return false;
    if (headerSize == CoreHeaderSize)
        ReadCoreHeader(in, at, layout);
    else if (!ReadInfoHeader(in, at, headerSize, layout))
        return false;
    if (!ValidFormat(layout)) return false;

    std::uint64_t paletteEnd =
        layout.paletteOffset + layout.paletteCount * std::uint64_t(layout.paletteEntrySize);
    if (hasFileHeader && fileOffset != 0) {
        // The file header places the pixels; a colour table that runs into
        // them is cut there.
        if (fileOffset < layout.paletteOffset || fileOffset > in.Size()) return false;
        // For example, a table at offset 54 with 256 entries of 4 bytes would end at 1078; with
        // pixels at 118 it is cut to (118 - 54) / 4 = 16 entries. The test above keeps the
        // subtraction from going below zero.
        if (paletteEnd > fileOffset)
            layout.paletteCount = (fileOffset - layout.paletteOffset) / layout.paletteEntrySize;
        layout.pixelOffset = fileOffset;
    } else {
        // With no stated offset the pixels follow the table directly, so the whole table must be
        // present.
        if (!in.Has(layout.paletteOffset, paletteEnd - layout.paletteOffset)) return false;
        layout.pixelOffset = paletteEnd;
    }
    // Uncompressed pixels must all be in the input (checked when decoding).
    // A run of RLE fills at most 255 pixels for two bytes of the stream, so a
    // header claiming more than twice what the stream could fill is refused
    // before anything is allocated; small pictures always decode.
    bool rle = layout.compression == BiRle8 || layout.compression == BiRle4;
    // Cannot wrap: both branches above leave pixelOffset at or below the input size.
    std::uint64_t streamBytes = in.Size() - layout.pixelOffset;
    // For example, 1000 x 1000 pixels with a 3000-byte stream are refused, since 65536 + 255 *
    // 3000 = 830536 is less than 1000000.
    if (rle && std::uint64_t(layout.width * layout.height) > RleAlwaysPixels + 255 * streamBytes)
        return false;
    return true;
}

// The colour table as 0x00RRGGBB, at most 2^bits entries.
std::vector<std::uint32_t> ReadPalette(const Reader& in, const Layout& layout) {
    std::vector<std::uint32_t> palette;
    if (layout.bits > 8) return palette;
    std::uint64_t count = layout.paletteCount;
    // The header may claim more colours than the depth can index: a 4-bit picture claiming 300
    // yields 16 here. Only the copy is limited; layout.paletteCount, which helped place the
    // pixels, stays as it is.
    if (count > (1u << layout.bits)) count = 1u << layout.bits;
    palette.reserve(count);
    for (std::uint64_t i = 0; i < count; ++i) {
        // Entries are 3 or 4 bytes apart and stored blue first; a fourth byte is ignored.
        // ReadLayout has made sure that the entries lie inside the input.
        std::size_t at = layout.paletteOffset + i * layout.paletteEntrySize;
        std::uint32_t b = in.U8(at), g = in.U8(at + 1), r = in.U8(at + 2);
        palette.push_back((r << 16) | (g << 8) | b);
    }
    return palette;
}

// Index to colour for every possible index; indices past the table are black.
std::array<std::uint32_t, 256> ColorLookup(const std::vector<std::uint32_t>& palette) {
    // With all 256 slots present, any 8-bit index can be looked up without a range test.
    std::array<std::uint32_t, 256> lookup{};
    for (std::size_t i = 0; i < palette.size() && i < lookup.size(); ++i) lookup[i] = palette[i];
    return lookup;
}

struct FieldSet {
    ColorField r, g, b;
    std::uint32_t Color(std::uint32_t pixel) const {
        return (r.Widen(pixel) << 16) | (g.Widen(pixel) << 8) | b.Widen(pixel);
    }
};

// Masks from the file apply only to the bit field formats. Otherwise 16-bit pixels are split 5-5-5
// with the top bit unused, and 32-bit pixels 8-8-8 with the top byte unused. For depths up to 8
// and for 24 the result goes unused.
FieldSet FieldsOf(const Layout& layout) {
    bool bitfields = layout.compression == BiBitfields || layout.compression == BiAlphaBitfields;
    if (bitfields) return {ColorField(layout.masks[0]), ColorField(layout.masks[1]),
                           ColorField(layout.masks[2])};
    if (layout.bits == 16) return {ColorField(0x7C00), ColorField(0x03E0), ColorField(0x001F)};
    return {ColorField(0xFF0000), ColorField(0x00FF00), ColorField(0x0000FF)};
}

// One stored row of an uncompressed bitmap into width output pixels.
void DecodeRow(const Reader& in, std::size_t row, const Layout& layout,
               const std::array<std::uint32_t, 256>& lookup, const FieldSet& fields,
               std::uint32_t* out) {
    int width = int(layout.width);
    switch (layout.bits) {
    case 8: {
        const std::uint8_t* index = in.At(row);
        for (int x = 0; x < width; ++x) out[x] = lookup[index[x]];
        break;
    }
    case 1:
    case 4: {
        int bits = layout.bits, perByte = 8 / bits;
        std::uint32_t mask = (1u << bits) - 1;
        for (int x = 0; x < width; ++x) {
            std::uint8_t byte = in.U8(row + x / perByte);
            // The leftmost pixel sits in the highest bits. At 1 bit per pixel, x = 10 is in byte 1
            // with shift 8 - 1 * 3 = 5; at 4 bits, even x has shift 4 and odd x shift 0.
            int shift = 8 - bits * (x % perByte + 1);
            out[x] = lookup[(byte >> shift) & mask];
        }
        break;
    }
    case 16:
        for (int x = 0; x < width; ++x) out[x] = fields.Color(in.U16(row + 2 * std::size_t(x)));
        break;
    case 24:
        for (int x = 0; x < width; ++x) {
            std::size_t at = row + 3 * std::size_t(x);
            out[x] = (std::uint32_t(in.U8(at + 2)) << 16) | (std::uint32_t(in.U8(at + 1)) << 8) |
                     in.U8(at);
        }
        break;
    case 32:
        for (int x = 0; x < width; ++x) out[x] = fields.Color(in.U32(row + 4 * std::size_t(x)));
        break;
    }
}

// Bytes per stored row, rounded up to a multiple of 4: 5 pixels of 24 bits are 120 bits, and (120
// + 31) / 32 * 4 = 16 bytes, one of them padding.
std::uint64_t StrideOf(const Layout& layout) {
    return ((std::uint64_t(layout.width) * layout.bits + 31) / 32) * 4;
}

bool UncompressedComplete(const Reader& in, const Layout& layout) {
    return in.Has(layout.pixelOffset, StrideOf(layout) * std::uint64_t(layout.height));
}

// Every stored row of an uncompressed bitmap, in file order.
template <class Sink>
bool DecodeUncompressed(const Reader& in, const Layout& layout,
                        const std::array<std::uint32_t, 256>& lookup, const Sink& sink) {
    std::uint64_t stride = StrideOf(layout);
    if (!UncompressedComplete(in, layout)) return false;
    FieldSet fields = FieldsOf(layout);
    std::vector<std::uint32_t> row(std::size_t(layout.width));
    for (std::int64_t stored = 0; stored < layout.height; ++stored) {
        DecodeRow(in, std::size_t(layout.pixelOffset + stride * stored), layout, lookup, fields,
                  row.data());
        sink(int(layout.topDown ? stored : layout.height - 1 - stored), row.data());
    }
    return true;
}

// Runs of RLE8 or RLE4, one stored row at a time from the bottom: a row is
// handed on when the stream leaves it, and the stream never comes back to it.
// The stream must end with its end-of-bitmap escape or cover every row; a
// stream that stops anywhere else is damaged.
template <class Sink>
class RleDecoder {
public:
    RleDecoder(const Reader& in, const Layout& layout, const std::array<std::uint32_t, 256>& lookup,
               const Sink& sink)
        : in_(in), layout_(layout), lookup_(lookup), sink_(sink),
          row_(std::size_t(layout.width), lookup[0]), four_(layout.compression == BiRle4),
          at_(layout.pixelOffset) {}

    bool Run() {
        // Leaving the last row ends the loop even without an end-of-bitmap escape, and bytes after
        // that are not looked at.
        while (y_ < layout_.height) {
            if (!in_.Has(at_, 2)) return false;
            std::uint8_t count = in_.U8(at_), value = in_.U8(at_ + 1);
            at_ += 2;
            if (count > 0) {
                Repeat(count, value);
                continue;
            }
            switch (value) {
            case 0:  // end of line
                MoveDown(1);
                x_ = 0;
                break;
            case 1:  // end of bitmap: the rest keeps palette entry 0
                // Also hands on the row in progress, which would otherwise never reach the sink.
                MoveDown(layout_.height - y_);
                return true;
            case 2:  // delta
                if (!in_.Has(at_, 2)) return false;
                // The column moves on from where it was and is not reset, unlike at an end of
                // line. A delta with 0 rows stays in the current row and keeps its pixels.
                x_ += in_.U8(at_);
                MoveDown(in_.U8(at_ + 1));
                at_ += 2;
                break;
            default:
                if (!Absolute(value)) return false;
            }
        }
        return true;
    }

private:
    // Hands on the current row and the rows passed over, which keep palette
    // entry 0, and starts the row rows further up.
    void MoveDown(std::int64_t rows) {
        // The bound on y_ lets a delta or line end run past the top without handing on a row
        // outside the picture.
        for (std::int64_t i = 0; i < rows && y_ < layout_.height; ++i, ++y_) {
            sink_(int(layout_.height - 1 - y_), row_.data());
            std::fill(row_.begin(), row_.end(), lookup_[0]);
        }
    }

    void Put(std::uint8_t index) {
        // Pixels beyond the right edge are dropped, but x_ still advances; a run does not wrap
        // into the next row.
        if (x_ < layout_.width) row_[std::size_t(x_)] = lookup_[index];
        ++x_;
    }

    // In RLE4 the value holds two indices used in turn, high half first: count 5 with value 0x12
    // gives 1, 2, 1, 2, 1.
    void Repeat(int count, std::uint8_t value) {
        for (int i = 0; i < count; ++i)
            Put(four_ ? std::uint8_t(i % 2 == 0 ? value >> 4 : value & 0x0F) : value);
    }

    // n literal indices, padded to an even number of bytes.
    bool Absolute(int n) {
        // For RLE4, n = 5 needs 3 bytes and takes up 4 with padding; for RLE8, n = 4 needs 4 and
        // has no padding. The padding must be present too, or the stream counts as damaged.
        std::uint64_t bytes = four_ ? (n + 1) / 2 : n;
        std::uint64_t padded = (bytes + 1) & ~std::uint64_t(1);
        if (!in_.Has(at_, padded)) return false;
        for (int i = 0; i < n; ++i) {
            if (four_) {
                std::uint8_t byte = in_.U8(at_ + i / 2);
                Put(std::uint8_t(i % 2 == 0 ? byte >> 4 : byte & 0x0F));
            } else {
                Put(in_.U8(at_ + i));
            }
        }
        // Skips the padding as well, so that Run finds the next pair at its proper place.
        at_ += padded;
        return true;
    }

    const Reader& in_;
    const Layout& layout_;
    const std::array<std::uint32_t, 256>& lookup_;
    const Sink& sink_;
    std::vector<std::uint32_t> row_;
    bool four_;
    std::uint64_t at_;
    std::int64_t x_ = 0, y_ = 0;  // y counts stored rows from the bottom
};

}  // namespace

// bits_ is the span from the lowest to the highest set bit: 0x03E0 gives shift_ 5 and bits_ 5. A
// zero mask leaves both at 0.
ColorField::ColorField(std::uint32_t mask) : mask_(mask) {
    if (mask == 0) return;
    shift_ = std::countr_zero(mask);
    bits_ = std::bit_width(mask >> shift_);
}

std::uint32_t ColorField::Widen(std::uint32_t pixel) const {
    // Besides giving 0 for an empty field, this keeps the loop below from running forever, as
    // filled would never grow.
    if (bits_ == 0) return 0;
    std::uint32_t v = (pixel & mask_) >> shift_;
    if (bits_ >= 8) return v >> (bits_ - 8);
    std::uint32_t wide = 0;
    // Copies of the value are laid side by side from the top bit down, the last one cut to fit.
    // The 3-bit value 5 gives 160 | 20 | 2 = 182, and a field of all ones always reaches 255.
    for (int filled = 0; filled < 8; filled += bits_) {
        int shift = 8 - filled - bits_;
        wide |= shift >= 0 ? v << shift : v >> -shift;
    }
    return wide;
}

// On failure out is untouched; on success its old pixels are cleared.
bool ReadBmpHeader(const void* data, std::size_t size, DecodedBitmap& out) {
    if (data == nullptr) return false;
    Reader in(data, size);
    Layout layout;
    if (!ReadLayout(in, layout)) return false;
    out.width = int(layout.width);
    out.height = int(layout.height);
    out.bitCount = layout.bits;
    out.palette = ReadPalette(in, layout);
    out.pixels.clear();
    return true;
}

bool CheckBmp(const void* data, std::size_t size, DecodedBitmap& out) {
    if (!ReadBmpHeader(data, size, out)) return false;
    Reader in(data, size);
    Layout layout;
    ReadLayout(in, layout);
    if (layout.compression != BiRle8 && layout.compression != BiRle4) return UncompressedComplete(in, layout);
    const std::array<std::uint32_t, 256> lookup{};
    auto skip = [](int, const std::uint32_t*) {};
    return RleDecoder<decltype(skip)>(in, layout, lookup, skip).Run();
}

bool DecodeBmpRows(const void* data, std::size_t size, const RowSink& sink) {
    if (data == nullptr) return false;
    Reader in(data, size);
    Layout layout;
    if (!ReadLayout(in, layout)) return false;
    std::array<std::uint32_t, 256> lookup = ColorLookup(ReadPalette(in, layout));
    bool rle = layout.compression == BiRle8 || layout.compression == BiRle4;
    return rle ? RleDecoder<RowSink>(in, layout, lookup, sink).Run() : DecodeUncompressed(in, layout, lookup, sink);
}

namespace {

template <int Bytes>
inline void StorePacked(std::uint8_t* p, std::uint32_t v) {
    if constexpr (Bytes == 2) {
        const auto w = std::uint16_t(v);
        std::memcpy(p, &w, 2);
    } else if constexpr (Bytes == 3) {
        p[0] = std::uint8_t(v);
        p[1] = std::uint8_t(v >> 8);
        p[2] = std::uint8_t(v >> 16);
    } else {
        std::memcpy(p, &v, 4);
    }
}

// Rows of palette indices of 1, 4 or 8 bits straight to packed pixels.
template <int Bytes>
void IndexedInto(const Reader& in, const Layout& layout, const std::uint32_t (&packed)[256], int left,
                 int top, int width, int height, std::uint8_t* out, long pitch) {
    const std::uint64_t stride = StrideOf(layout);
    const int bits = layout.bits, perByte = 8 / bits;
    const std::uint32_t mask = (1u << bits) - 1;
    kernels::PaletteRow16Fn vector = nullptr;
    std::uint16_t colours[256];
    if constexpr (Bytes == 2) {
        vector = bits == 8 ? kernels::Table().paletteRow16 : nullptr;
        for (int i = 0; i < 256; ++i) colours[i] = std::uint16_t(packed[i]);
    }
    for (int j = 0; j < height; ++j, out += pitch) {
        const std::int64_t y = top + j;
        const std::int64_t stored = layout.topDown ? y : layout.height - 1 - y;
        const std::uint8_t* row = in.At(std::size_t(layout.pixelOffset + stride * std::uint64_t(stored)));
        std::uint8_t* o = out;
        if (vector) {
            vector(row + left, width, colours, out);
            continue;
        }
        if (bits == 8) {
            const std::uint8_t* index = row + left;
            for (int i = 0; i < width; ++i, o += Bytes) StorePacked<Bytes>(o, packed[index[i]]);
            continue;
        }
        for (int i = 0; i < width; ++i, o += Bytes) {
            const int x = left + i;
            const int shift = 8 - bits * (x % perByte + 1);
            StorePacked<Bytes>(o, packed[(row[x / perByte] >> shift) & mask]);
        }
    }
}

// Rows of colours (0x00RRGGBB) packed into place.
template <int Bytes>
void PackInto(const std::uint32_t* rgb, int count, const PixelPacking& packing, std::uint8_t* out) {
    if constexpr (Bytes == 2) {  // by vectors
        kernels::PackRow32To16(reinterpret_cast<const std::uint8_t*>(rgb), out, count, packing.cut,
                               packing.keep, packing.place);
        return;
    }
    for (int i = 0; i < count; ++i, out += Bytes) StorePacked<Bytes>(out, packing.Pack(rgb[i]));
}

template <int Bytes>
bool DecodeInto(const Reader& in, const Layout& layout, int left, int top, int width, int height,
                const PixelPacking& packing, std::uint8_t* out, long pitch) {
    const std::array<std::uint32_t, 256> lookup = ColorLookup(ReadPalette(in, layout));
    const bool rle = layout.compression == BiRle8 || layout.compression == BiRle4;
    if (!rle && layout.bits <= 8) {
        if (!UncompressedComplete(in, layout)) return false;
        std::uint32_t packed[256];
        for (int i = 0; i < 256; ++i) packed[i] = packing.Pack(lookup[std::size_t(i)]);
        IndexedInto<Bytes>(in, layout, packed, left, top, width, height, out, pitch);
        return true;
    }
    auto sink = [&](int y, const std::uint32_t* rgb) {
        if (y >= top && y < top + height) PackInto<Bytes>(rgb + left, width, packing, out + long(y - top) * pitch);
    };
    return rle ? RleDecoder<decltype(sink)>(in, layout, lookup, sink).Run()
               : DecodeUncompressed(in, layout, lookup, sink);
}

}  // namespace

bool DecodeBmpInto(const void* data, std::size_t size, int left, int top, int width, int height,
                   const PixelPacking& packing, std::uint8_t* out, long pitch) {
    if (data == nullptr) return false;
    Reader in(data, size);
    Layout layout;
    if (!ReadLayout(in, layout)) return false;
    if (left < 0 || top < 0 || width < 0 || height < 0 || left + std::int64_t(width) > layout.width ||
        top + std::int64_t(height) > layout.height)
        return false;
    switch (packing.bytes) {
    case 2: return DecodeInto<2>(in, layout, left, top, width, height, packing, out, pitch);
    case 3: return DecodeInto<3>(in, layout, left, top, width, height, packing, out, pitch);
    default: return DecodeInto<4>(in, layout, left, top, width, height, packing, out, pitch);
    }
}

bool DecodeBmp(const void* data, std::size_t size, DecodedBitmap& out) {
    // Decoding goes into a local that is moved to out only at the end, since DecodeBmpRows can
    // fail after some rows have been delivered.
    DecodedBitmap bitmap;
    if (!ReadBmpHeader(data, size, bitmap)) return false;
    // ValidFormat has limited the product to MaxBitmapPixels.
    bitmap.pixels.resize(std::size_t(bitmap.width) * std::size_t(bitmap.height));
    std::uint32_t* pixels = bitmap.pixels.data();
    const std::size_t width = std::size_t(bitmap.width);
    // Rows may arrive bottom first, so each is placed by its y and not appended.
    if (!DecodeBmpRows(data, size, [&](int y, const std::uint32_t* row) {
            std::copy(row, row + width, pixels + std::size_t(y) * width);
        }))
        return false;
    out = std::move(bitmap);
    return true;
}

}  // namespace pf
