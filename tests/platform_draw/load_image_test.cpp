// LoadImage of bitmap files and resources, converted into 5:6:5 surfaces.
#include <cstdio>
#include <string>
#include <vector>

#include "draw_fixture.h"
#include "platform/gdi.h"
#include "platform/resources.h"
#include "tests/bmp/bmp_builder.h"

using namespace draw_test;

namespace {

using Bytes = std::vector<unsigned char>;

// Appends the low 16 bits of v, low byte first, which is the order BMP headers need whatever the
// host's own byte order. The casts drop higher bits: 0x1234 adds 34 12.
void Put16(Bytes& b, unsigned v) {
    b.push_back(static_cast<unsigned char>(v));
    b.push_back(static_cast<unsigned char>(v >> 8));
}
// The low half goes first, so the four bytes come out in little-endian order: 0x00010203 is stored
// as 03 02 01 00.
void Put32(Bytes& b, unsigned v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// A bottom-up BI_RGB bitmap file of rgb (0x00RRGGBB, top-down rows). Palette
// depths index the distinct colours in order of first use; 16 bits is 5:5:5.
Bytes MakeBmp(int w, int h, int bpp, const std::vector<unsigned>& rgb) {
    // index gets one entry per pixel, in the order of rgb, and palette one entry per distinct
    // colour. Black, white, black gives the palette {000000, FFFFFF} and the indexes 0, 1, 0.
    std::vector<unsigned> palette;
    std::vector<unsigned> index;
    for (unsigned c : rgb) {
        unsigned i = 0;
        while (i < palette.size() && palette[i] != c) ++i;
        if (i == palette.size()) palette.push_back(c);
        index.push_back(i);
    }
    bool indexed = bpp <= 8;
    // Fills the colour table up to 2^bpp entries with black. The picture must not have more
    // distinct colours than that: resize would cut the table and leave indexes that do not fit in
    // bpp bits.
    if (indexed) palette.resize(std::size_t(1) << bpp);
    // Rounds a row up to whole 32-bit units, as BMP requires. With w = 7, 24 bits give (168 + 31)
    // / 32 = 6 units, so 24 bytes for 21 bytes of pixels; 1 bit gives 4 bytes.
    int rowBytes = (w * bpp + 31) / 32 * 4;
    unsigned paletteBytes = indexed ? unsigned(palette.size() * 4) : 0;
    // The pixels follow the 14-byte file header, the 40-byte info header and the palette: offset
    // 54 at 24 bits, 54 + 256 * 4 = 1078 at 8 bits.
    unsigned offset = 14 + 40 + paletteBytes;
    Bytes b;
    b.push_back('B');
    b.push_back('M');
    Put32(b, offset + unsigned(rowBytes * h));
    Put32(b, 0);
    Put32(b, offset);
    Put32(b, 40);
    Put32(b, unsigned(w));
    // A positive height declares the rows bottom-up, so it has to agree with the order of the row
    // loop below.
    Put32(b, unsigned(h));
    Put16(b, 1);
    Put16(b, unsigned(bpp));
    Put32(b, 0);  // BI_RGB
    Put32(b, unsigned(rowBytes * h));
    Put32(b, 2835);
    Put32(b, 2835);
    Put32(b, indexed ? unsigned(palette.size()) : 0);
    Put32(b, 0);
    if (indexed)
        for (unsigned c : palette) Put32(b, c);  // B, G, R, 0 in memory
    // Starts at the last row of rgb, which is stored top-down, because the file's first row is the
    // bottom of the picture.
    for (int y = h - 1; y >= 0; --y) {
        // The row starts as zeros: the packed depths OR their indexes into it, and the padding
        // bytes are never written otherwise.
        Bytes row(std::size_t(rowBytes), 0);
        for (int x = 0; x < w; ++x) {
            unsigned c = rgb[std::size_t(y * w + x)];
            unsigned r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, bl = c & 0xFF;
            switch (bpp) {
                case 1: case 4: case 8: {
                    int bit = x * bpp;
                    unsigned v = index[std::size_t(y * w + x)];
                    // The leftmost pixel takes the highest bits of its byte. At 4 bits, x = 0
                    // shifts by 4 and x = 1 by 0, both in byte 0; at 1 bit, x = 3 shifts by 4; at
                    // 8 bits the shift is 0.
                    row[std::size_t(bit / 8)] |= static_cast<unsigned char>(v << (8 - bpp - bit % 8));
                    break;
                }
                case 16: {
                    // Each channel keeps its upper five bits and the top bit of the word stays
                    // clear: 0x87432F has the fields 16, 8 and 5, which pack to 0x4105.
                    unsigned v = ((r >> 3) << 10) | ((g >> 3) << 5) | (bl >> 3);
                    row[std::size_t(x * 2)] = static_cast<unsigned char>(v);
                    row[std::size_t(x * 2 + 1)] = static_cast<unsigned char>(v >> 8);
                    break;
                }
                default:
                    // Serves 24 and 32 bits: x * bpp / 8 is the first byte of the pixel, and at 32
                    // bits the fourth byte stays zero.
                    row[std::size_t(x * bpp / 8)] = static_cast<unsigned char>(bl);
                    row[std::size_t(x * bpp / 8 + 1)] = static_cast<unsigned char>(g);
                    row[std::size_t(x * bpp / 8 + 2)] = static_cast<unsigned char>(r);
                    break;
            }
        }
        b.insert(b.end(), row.begin(), row.end());
    }
    return b;
}

// Returns the path to hand to LoadImage. An empty vector still creates a file, of zero length,
// which is one of the damaged cases below.
std::string WriteTemp(const std::string& name, const Bytes& bytes) {
    std::string path = ::testing::TempDir() + "/" + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f) {
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    return path;
}

// The 5:6:5 value of a colour as the file stores it: 16-bit files hold 5 bits
// per field, widened by repeating their high bits before the conversion.
DWORD Expected565(unsigned c, int bpp) {
    unsigned r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    if (bpp == 16) {
        // Puts the top three bits of the five kept ones into the low three places. It matters for
        // green, which has six bits in the result: 0xE0 widens to 0xE7 and gives 57, where the
        // plain value would give 56.
        auto widen = [](unsigned v) { return ((v >> 3) << 3) | (v >> 5); };
        r = widen(r), g = widen(g), b = widen(b);
    }
    // Red and blue drop three bits, green two. At 24 bits 0x87432F becomes 16, 16 and 5, packed as
    // 0x8205.
    return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
}

// Copies the bitmap into a new surface of its size, as the object loader does.
IDirectDrawSurface* ToSurface(IDirectDraw* dd, HBITMAP bitmap) {
    BITMAP info{};
    // GetObject returns the number of bytes it filled in, so any other value means the handle gave
    // no bitmap description; this leaves before a surface or a DC has been made.
    if (GetObject(bitmap, sizeof info, &info) != int(sizeof info)) return nullptr;
    IDirectDrawSurface* s = MakeSurface(dd, info.bmWidth, info.bmHeight);
    HDC mem = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(mem, bitmap);
    HDC dc;
    EXPECT_EQ(s->GetDC(&dc), DD_OK);
    // Source and target have the same size, so pixels are converted but not scaled, and callers
    // can compare them one to one.
    EXPECT_TRUE(StretchBlt(dc, 0, 0, info.bmWidth, info.bmHeight, mem, 0, 0, info.bmWidth,
                               info.bmHeight, SRCCOPY));
    s->ReleaseDC(dc);
    // Selecting the old object back frees the bitmap from the DC. GDI does not delete a bitmap
    // that is still selected, and the caller deletes this one afterwards.
    SelectObject(mem, old);
    DeleteDC(mem);
    return s;
}

const std::vector<unsigned> Colours = {0x000000, 0xFFFFFF, 0x87432F, 0x10E0A0,
                                       0x7F7F7F, 0x0000FF, 0xFF0000, 0x00FF00};

std::vector<unsigned> Picture(int w, int h, int colours) {
    std::vector<unsigned> rgb;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) rgb.push_back(Colours[std::size_t((x * 3 + y * 5) % colours)]);
    return rgb;
}

TEST(LoadImage, FilesOfEachDepthConvertTo565) {
    IDirectDraw* dd = MakeDevice();
    const int w = 7, h = 5;  // odd width: every depth has row padding
    for (int bpp : {1, 4, 8, 16, 24, 32}) {
        // One bit can index two colours; the eight used for the other depths fit a 4-bit palette.
        std::vector<unsigned> rgb = Picture(w, h, bpp == 1 ? 2 : 8);
        std::string path = WriteTemp("depth" + std::to_string(bpp) + ".bmp", MakeBmp(w, h, bpp, rgb));
        // The zero width and height ask for the bitmap at the size stored in the file.
        HBITMAP bitmap = static_cast<HBITMAP>(LoadImage(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0,
                                                        LR_LOADFROMFILE | LR_CREATEDIBSECTION));
        ASSERT_NE(bitmap, nullptr) << bpp;
        IDirectDrawSurface* s = ToSurface(dd, bitmap);
        ASSERT_NE(s, nullptr);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(Peek(s, x, y), Expected565(rgb[std::size_t(y * w + x)], bpp))
                    << bpp << " bits at " << x << "," << y;
        // Succeeds because ToSurface has already taken the bitmap out of its DC.
        EXPECT_TRUE(DeleteObject(bitmap));
        s->Release();
    }
    dd->Release();
}

TEST(LoadImage, ResourceBitmapsAndRequestedSizes) {
    // Static, so the bytes handed over by pointer outlive the test. They are a whole BMP file,
    // with its 14-byte file header.
    static const Bytes file = MakeBmp(4, 2, 8, Picture(4, 2, 8));
    pf::AddResource(RT_BITMAP, "PICTURE", file.data(), file.size());
    HINSTANCE self = GetModuleHandle(nullptr);
    HBITMAP bitmap =
        static_cast<HBITMAP>(LoadImage(self, "picture", IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    ASSERT_NE(bitmap, nullptr);
    BITMAP info{};
    GetObject(bitmap, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 4);
    EXPECT_EQ(info.bmHeight, 2);
    // Other sizes take the nearest pixels, growing or shrinking.
    const std::vector<unsigned> rgb = Picture(4, 2, 8);
    // An exact doubling, a shrink on both axes, and a growth by an uneven factor, where rounding
    // decides which pixel is taken.
    for (auto [sw, sh] : {std::pair{8, 4}, std::pair{3, 1}, std::pair{5, 3}}) {
        HBITMAP sized = static_cast<HBITMAP>(LoadImage(self, "PICTURE", IMAGE_BITMAP, sw, sh, 0));
        ASSERT_NE(sized, nullptr);
        GetObject(sized, sizeof info, &info);
        EXPECT_EQ(info.bmWidth, sw);
        EXPECT_EQ(info.bmHeight, sh);
        HDC dc = CreateCompatibleDC(nullptr);
        SelectObject(dc, sized);
        for (int y = 0; y < sh; ++y)
            for (int x = 0; x < sw; ++x) {
                // The division rounds down before the row is multiplied by the source width of 4.
                // For 5x3, x = 0 to 4 reads columns 0, 0, 1, 2, 3 and y = 0 to 2 reads rows 0, 0,
                // 1.
                unsigned c = rgb[std::size_t(y * 2 / sh * 4 + x * 4 / sw)];
                // A COLORREF keeps red in its low byte, the reverse of the table's 0x00RRGGBB, so
                // the channels are taken apart and put together by RGB.
                EXPECT_EQ(GetPixel(dc, x, y), RGB(c >> 16, (c >> 8) & 0xFF, c & 0xFF))
                    << sw << "x" << sh << " at " << x << "," << y;
            }
        // The DC goes first, so the bitmap is no longer selected when it is deleted.
        DeleteDC(dc);
        DeleteObject(sized);
    }
    EXPECT_EQ(LoadImage(self, "MISSING", IMAGE_BITMAP, 0, 0, 0), nullptr);
    // The name exists, but as a bitmap: the lookup goes by type as well as by name.
    EXPECT_EQ(LoadImage(self, "PICTURE", IMAGE_ICON, 0, 0, 0), nullptr);
}

TEST(LoadImage, DamagedOrMissingFilesGiveNull) {
    Bytes good = MakeBmp(6, 6, 24, Picture(6, 6, 8));
    // Keeps the 54 bytes of headers and 6 bytes of pixels, two of the 36; the header still
    // promises 6 rows of 20 bytes.
    Bytes truncated(good.begin(), good.begin() + 60);
    Bytes wrongMagic = good;
    wrongMagic[0] = 'X';
    wrongMagic[1] = 'Y';
    Bytes hugeWidth = good;
    // Bytes 18 to 21 hold the width, low byte first, which makes it 0x7FFFFFFF. Multiplied by 24
    // bits per pixel that no longer fits in 32 bits, so the size must be checked before it is
    // used.
    hugeWidth[18] = 0xFF, hugeWidth[19] = 0xFF, hugeWidth[20] = 0xFF, hugeWidth[21] = 0x7F;
    // An RLE8 stream that stops after its first row: its header is sound,
    // the damage shows only when the stream is run through.
    bmptest::Dib rle;
    rle.width = 4;
    rle.height = 3;
    rle.compression = 1;
    rle.palette = {0x000000, 0xFFFFFF};
    // A run of four pixels of colour 1, then the end-of-line code 0, 0. Two of the three rows and
    // the end-of-bitmap code are absent.
    rle.pixels = {4, 1, 0, 0};
    const std::pair<const char*, Bytes> cases[] = {
        {"empty.bmp", Bytes{}},           {"truncated.bmp", truncated},
        {"magic.bmp", wrongMagic},        {"huge.bmp", hugeWidth},
        {"header_only.bmp", Bytes(good.begin(), good.begin() + 14)},
        {"rle_cut.bmp", bmptest::Build(rle)},
    };
    for (const auto& [name, bytes] : cases) {
        std::string path = WriteTemp(name, bytes);
        EXPECT_EQ(LoadImage(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr)
            << name;
    }
    std::string missing = ::testing::TempDir() + "/no_such_file.bmp";
    EXPECT_EQ(LoadImage(nullptr, missing.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
}

}  // namespace

// A picture loaded at its own size is decoded only when its pixels are needed:
// copied at its own size it goes straight into the target, and every copy,
// clipped or not, and every other use give what the decoded bitmap gives.
TEST(LoadImage, PicturesAreDecodedWhenTheirPixelsAreNeeded) {
    IDirectDraw* dd = MakeDevice();
    const int w = 9, h = 7;
    const std::string path = WriteTemp("encoded.bmp", MakeBmp(w, h, 24, Picture(w, h, 8)));
    // Each call makes a bitmap of its own from the same file, so decoding one leaves the other
    // encoded.
    auto load = [&] {
        return static_cast<HBITMAP>(LoadImage(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    };
    HBITMAP encoded = load(), decoded = load();
    ASSERT_NE(encoded, nullptr);
    ASSERT_NE(decoded, nullptr);
    HDC a = CreateCompatibleDC(nullptr), b = CreateCompatibleDC(nullptr);
    SelectObject(a, encoded);
    SelectObject(b, decoded);
    BITMAP info{};
    ASSERT_EQ(GetObject(encoded, sizeof info, &info), int(sizeof info));
    EXPECT_EQ(info.bmWidth, w);
    EXPECT_EQ(info.bmHeight, h);
    EXPECT_EQ(info.bmBits, nullptr) << "no pixels yet";
    // From here the two handles hold the same picture in different states, and b serves as the
    // reference for a.
    EXPECT_NE(GetPixel(b, 0, 0), CLR_INVALID);  // reading a pixel decodes
    GetObject(decoded, sizeof info, &info);
    EXPECT_NE(info.bmBits, nullptr);

    // dest x, y, source x, y, width, height (the same on both sides), and a stretch
    const int copies[][7] = {{0, 0, 0, 0, w, h, 0},   {3, 2, 0, 0, w, h, 0},  {-2, -1, 1, 2, 6, 4, 0},
                             {1, 1, -3, -2, w, h, 0}, {5, 4, 4, 3, 20, 20, 0}, {0, 0, 0, 0, 2 * w, 2 * h, 1}};
    // The cases cover a plain copy, an offset, clipping at the target's top left, a source that
    // starts outside the picture, and one that runs past its end. The stretch must stay last: it
    // decodes the bitmap in a, and the earlier cases check that it is still encoded.
    for (const auto& c : copies) {
        SCOPED_TRACE(testing::Message() << c[0] << "," << c[1] << " from " << c[2] << "," << c[3] << " " << c[4]
                                        << "x" << c[5] << (c[6] ? " stretched" : ""));
        // A stretch reads the whole 9x7 picture into 18x14; otherwise the source has the size of
        // the target.
        const int sw = c[6] ? w : c[4], sh = c[6] ? h : c[5];
        IDirectDrawSurface* one = MakeSurface(dd, 24, 20);
        IDirectDrawSurface* other = MakeSurface(dd, 24, 20);
        for (auto [surface, source] : {std::pair{one, a}, std::pair{other, b}}) {
            HDC dc;
            ASSERT_EQ(surface->GetDC(&dc), DD_OK);
            EXPECT_TRUE(StretchBlt(dc, c[0], c[1], c[4], c[5], source, c[2], c[3], sw, sh, SRCCOPY));
            surface->ReleaseDC(dc);
        }
        // Compares the whole surface, not just the copied area, so a pixel written outside the
        // clipped rectangle counts as a difference too.
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 24; ++x) ASSERT_EQ(Peek(one, x, y), Peek(other, x, y)) << x << "," << y;
        GetObject(encoded, sizeof info, &info);
        // bmBits must be null exactly when c[6] is 0.
        EXPECT_EQ(info.bmBits == nullptr, !c[6]) << "only the stretch needed the pixels";
        one->Release();
        other->Release();
    }
    DeleteDC(a);
    DeleteDC(b);
    EXPECT_TRUE(DeleteObject(encoded));
    EXPECT_TRUE(DeleteObject(decoded));
    dd->Release();
}
