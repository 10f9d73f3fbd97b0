// Builds small BMP files byte by byte for the decoder tests.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

namespace bmptest {

using Bytes = std::vector<std::uint8_t>;
using Grid = std::vector<std::vector<std::uint32_t>>;  // rows of values, top row first

// Low byte first, as BMP stores its numbers: 0x1234 becomes 34 12. Bits above the low 16 are
// dropped.
inline void Put16(Bytes& b, std::uint32_t v) {
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}
inline void Put32(Bytes& b, std::uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// A picture description that Build writes out without checking, so tests can make fields
// contradict each other on purpose.
struct Dib {
    std::uint32_t headerSize = 40;  // 12, 40, 108 or 124
    bool fileHeader = true;
    std::int32_t width = 0, height = 0;  // negative height: top-down
    std::uint16_t bits = 8;
    std::uint32_t compression = 0;
    std::vector<std::uint32_t> palette;  // 0x00RRGGBB
    // Zero stands for a full table of 2^bits entries, so a shorter palette needs its count here
    // unless the file header's pixel offset cuts it.
    std::uint32_t colorsUsed = 0;
    std::array<std::uint32_t, 3> masks{};
    std::uint32_t gap = 0;  // bytes between the colour table and the pixels
    Bytes pixels;
};

// Joins file header, info header, masks, palette, gap and pixels in that order. The 12-byte header
// has 16-bit sizes and 3-byte palette entries; the longer ones use 32-bit sizes and 4-byte
// entries.
inline Bytes Build(const Dib& d) {
    Bytes h;
    bool core = d.headerSize == 12;
    Put32(h, d.headerSize);
    if (core) {
        Put16(h, std::uint32_t(d.width));
        Put16(h, std::uint32_t(d.height));
        Put16(h, 1);
        Put16(h, d.bits);
    } else {
        Put32(h, std::uint32_t(d.width));
        Put32(h, std::uint32_t(d.height));
        Put16(h, 1);
        Put16(h, d.bits);
        Put32(h, d.compression);
        Put32(h, std::uint32_t(d.pixels.size()));
        Put32(h, 2835);
        Put32(h, 2835);
        Put32(h, d.colorsUsed);
        Put32(h, 0);
        bool bitfields = d.compression == 3;
        // Headers above 40 bytes hold the masks inside themselves and are filled up with zeros;
        // after a 40-byte header the masks follow only for compression 3.
        if (d.headerSize > 40) {
            for (std::uint32_t m : d.masks) Put32(h, m);
            while (h.size() < d.headerSize) h.push_back(0);
        } else if (bitfields) {
            for (std::uint32_t m : d.masks) Put32(h, m);
        }
    }
    for (std::uint32_t c : d.palette) {
        h.push_back(std::uint8_t(c));
        h.push_back(std::uint8_t(c >> 8));
        h.push_back(std::uint8_t(c >> 16));
        if (!core) h.push_back(0);
    }
    // A non-zero filler, so a decoder that takes the gap for pixels gives visibly wrong values.
    h.insert(h.end(), d.gap, 0xEE);
    Bytes file;
    if (d.fileHeader) {
        file = {'B', 'M'};
        Put32(file, std::uint32_t(14 + h.size() + d.pixels.size()));
        Put32(file, 0);
        // Offset of the pixels from the start of the file: with 256 colours and a 40-byte header,
        // 14 + 40 + 1024 = 1078. The gap is included.
        Put32(file, std::uint32_t(14 + h.size()));
    }
    file.insert(file.end(), h.begin(), h.end());
    file.insert(file.end(), d.pixels.begin(), d.pixels.end());
    return file;
}

// Packs rows (top row first) into stored order: bottom-up unless topDown,
// each row padded to 4 bytes. Values are indices, or the raw pixel value for
// 16 and 32 bits, or 0xRRGGBB for 24 bits.
inline Bytes PackRows(int bits, const Grid& rows, bool topDown) {
    Bytes out;
    for (std::size_t n = 0; n < rows.size(); ++n) {
        const auto& row = rows[topDown ? n : rows.size() - 1 - n];
        Bytes line;
        if (bits < 8) {
            int perByte = 8 / bits;
            // Rounds up to whole bytes, with the leftmost pixel in the high bits: the 4-bit row 1
            // 2 3 becomes 12 30, then two padding bytes.
            line.assign((row.size() + perByte - 1) / perByte, 0);
            for (std::size_t x = 0; x < row.size(); ++x)
                line[x / perByte] |= std::uint8_t(row[x] << (8 - bits * (x % perByte + 1)));
        } else {
            for (std::uint32_t v : row) {
                if (bits == 8) line.push_back(std::uint8_t(v));
                if (bits == 16) Put16(line, v);
                if (bits == 24) {
                    line.push_back(std::uint8_t(v));
                    line.push_back(std::uint8_t(v >> 8));
                    line.push_back(std::uint8_t(v >> 16));
                }
                if (bits == 32) Put32(line, v);
            }
        }
        while (line.size() % 4) line.push_back(0);
        out.insert(out.end(), line.begin(), line.end());
    }
    return out;
}

// Distinct colours for palette entries.
inline std::uint32_t PaletteColor(std::uint32_t i) {
    // Odd multipliers keep each channel different for all i from 0 to 255. No entry is black, so a
    // test can tell a palette hit from the 0 expected past the table.
    return ((i * 37 + 11) & 0xFF) << 16 | ((i * 91 + 5) & 0xFF) << 8 | ((i * 13 + 200) & 0xFF);
}
inline std::vector<std::uint32_t> MakePalette(int count) {
    std::vector<std::uint32_t> p;
    for (int i = 0; i < count; ++i) p.push_back(PaletteColor(i));
    return p;
}

}  // namespace bmptest
