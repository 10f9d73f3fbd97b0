// LoadImage of bitmap files and resources, converted into 5:6:5 surfaces.
#include <cstdio>
#include <string>
#include <vector>

#include "draw_fixture.h"
#include "platform/gdi.h"
#include "platform/resources.h"

using namespace draw_test;

namespace {

using Bytes = std::vector<unsigned char>;

void Put16(Bytes& b, unsigned v) {
    b.push_back(static_cast<unsigned char>(v));
    b.push_back(static_cast<unsigned char>(v >> 8));
}
void Put32(Bytes& b, unsigned v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// A bottom-up BI_RGB bitmap file of rgb (0x00RRGGBB, top-down rows). Palette
// depths index the distinct colours in order of first use; 16 bits is 5:5:5.
Bytes MakeBmp(int w, int h, int bpp, const std::vector<unsigned>& rgb) {
    std::vector<unsigned> palette;
    std::vector<unsigned> index;
    for (unsigned c : rgb) {
        unsigned i = 0;
        while (i < palette.size() && palette[i] != c) ++i;
        if (i == palette.size()) palette.push_back(c);
        index.push_back(i);
    }
    bool indexed = bpp <= 8;
    if (indexed) palette.resize(std::size_t(1) << bpp);
    int rowBytes = (w * bpp + 31) / 32 * 4;
    unsigned paletteBytes = indexed ? unsigned(palette.size() * 4) : 0;
    unsigned offset = 14 + 40 + paletteBytes;
    Bytes b;
    b.push_back('B');
    b.push_back('M');
    Put32(b, offset + unsigned(rowBytes * h));
    Put32(b, 0);
    Put32(b, offset);
    Put32(b, 40);
    Put32(b, unsigned(w));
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
    for (int y = h - 1; y >= 0; --y) {
        Bytes row(std::size_t(rowBytes), 0);
        for (int x = 0; x < w; ++x) {
            unsigned c = rgb[std::size_t(y * w + x)];
            unsigned r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, bl = c & 0xFF;
            switch (bpp) {
                case 1: case 4: case 8: {
                    int bit = x * bpp;
                    unsigned v = index[std::size_t(y * w + x)];
                    row[std::size_t(bit / 8)] |= static_cast<unsigned char>(v << (8 - bpp - bit % 8));
                    break;
                }
                case 16: {
                    unsigned v = ((r >> 3) << 10) | ((g >> 3) << 5) | (bl >> 3);
                    row[std::size_t(x * 2)] = static_cast<unsigned char>(v);
                    row[std::size_t(x * 2 + 1)] = static_cast<unsigned char>(v >> 8);
                    break;
                }
                default:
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
        auto widen = [](unsigned v) { return ((v >> 3) << 3) | (v >> 5); };
        r = widen(r), g = widen(g), b = widen(b);
    }
    return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
}

// Copies the bitmap into a new surface of its size, as the object loader does.
IDirectDrawSurface* ToSurface(IDirectDraw* dd, HBITMAP bitmap) {
    BITMAP info{};
    if (GetObject(bitmap, sizeof info, &info) != int(sizeof info)) return nullptr;
    IDirectDrawSurface* s = MakeSurface(dd, info.bmWidth, info.bmHeight);
    HDC mem = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(mem, bitmap);
    HDC dc;
    EXPECT_EQ(s->GetDC(&dc), DD_OK);
    EXPECT_TRUE(StretchBlt(dc, 0, 0, info.bmWidth, info.bmHeight, mem, 0, 0, info.bmWidth,
                               info.bmHeight, SRCCOPY));
    s->ReleaseDC(dc);
    SelectObject(mem, old);
    DeleteDC(mem);
    return s;
}

const std::vector<unsigned> kColours = {0x000000, 0xFFFFFF, 0x87432F, 0x10E0A0,
                                        0x7F7F7F, 0x0000FF, 0xFF0000, 0x00FF00};

std::vector<unsigned> Picture(int w, int h, int colours) {
    std::vector<unsigned> rgb;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) rgb.push_back(kColours[std::size_t((x * 3 + y * 5) % colours)]);
    return rgb;
}

TEST(LoadImage, FilesOfEachDepthConvertTo565) {
    IDirectDraw* dd = MakeDevice();
    const int w = 7, h = 5;  // odd width: every depth has row padding
    for (int bpp : {1, 4, 8, 16, 24, 32}) {
        std::vector<unsigned> rgb = Picture(w, h, bpp == 1 ? 2 : 8);
        std::string path = WriteTemp("depth" + std::to_string(bpp) + ".bmp", MakeBmp(w, h, bpp, rgb));
        HBITMAP bitmap = static_cast<HBITMAP>(LoadImage(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0,
                                                        LR_LOADFROMFILE | LR_CREATEDIBSECTION));
        ASSERT_NE(bitmap, nullptr) << bpp;
        IDirectDrawSurface* s = ToSurface(dd, bitmap);
        ASSERT_NE(s, nullptr);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(Peek(s, x, y), Expected565(rgb[std::size_t(y * w + x)], bpp))
                    << bpp << " bits at " << x << "," << y;
        EXPECT_TRUE(DeleteObject(bitmap));
        s->Release();
    }
    dd->Release();
}

TEST(LoadImage, ResourceBitmapsAndRequestedSizes) {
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
    HBITMAP doubled = static_cast<HBITMAP>(LoadImage(self, "PICTURE", IMAGE_BITMAP, 8, 4, 0));
    ASSERT_NE(doubled, nullptr);
    GetObject(doubled, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 8);
    EXPECT_EQ(info.bmHeight, 4);
    EXPECT_EQ(LoadImage(self, "MISSING", IMAGE_BITMAP, 0, 0, 0), nullptr);
    EXPECT_EQ(LoadImage(self, "PICTURE", IMAGE_ICON, 0, 0, 0), nullptr);
}

TEST(LoadImage, DamagedOrMissingFilesGiveNull) {
    Bytes good = MakeBmp(6, 6, 24, Picture(6, 6, 8));
    Bytes truncated(good.begin(), good.begin() + 60);
    Bytes wrongMagic = good;
    wrongMagic[0] = 'X';
    wrongMagic[1] = 'Y';
    Bytes hugeWidth = good;
    hugeWidth[18] = 0xFF, hugeWidth[19] = 0xFF, hugeWidth[20] = 0xFF, hugeWidth[21] = 0x7F;
    const std::pair<const char*, Bytes> cases[] = {
        {"empty.bmp", Bytes{}},           {"truncated.bmp", truncated},
        {"magic.bmp", wrongMagic},        {"huge.bmp", hugeWidth},
        {"header_only.bmp", Bytes(good.begin(), good.begin() + 14)},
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
