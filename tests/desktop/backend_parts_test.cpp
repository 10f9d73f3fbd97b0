// The SDL backend's parts that need no display: key codes, the frame's
// placement, icon files, widened pixels, window ids.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/core/sound/service.h"
#include "platform/core/system/options.h"
#include "platform/resources.h"
#include "platform/sdl/fit.h"
#include "platform/sdl/icon_file.h"
#include "platform/sdl/keymap.h"
#include "platform/sdl/widen.h"
#include "platform/sdl/x11_host_window.h"
#include "resources/resources.h"

namespace {

using namespace pf;
using namespace pf::sdl;

// Calls the backend's helper functions directly with fixed inputs and compares their results,
// without opening a window. Most checks are tables of cases; the icon tests build their files in
// memory, DibHeader making the picture's header and IconFile putting the directory before it, and
// pass the bytes to DecodeIconFile. The pixel tests work out each widened colour a second way and
// hold the table against it. The program's own icon is looked up only after RegisterResources has
// run.
TEST(KeyMap, GivesTheVirtualKeyCodes) {
    struct Case {
        SDL_Keycode symbol;
        SDL_Scancode scancode;
        int vk;
    };
    // Left and right modifiers share one code, and so do the two Enter keys, while keypad digits
    // keep codes apart from the main row: keypad 1 is VK_NUMPAD0 + 1, not '1'.
    const Case cases[] = {
        {SDLK_a, SDL_SCANCODE_A, 'A'},
        {SDLK_z, SDL_SCANCODE_Z, 'Z'},
        {SDLK_a, SDL_SCANCODE_Q, 'A'},                  // a French layout: the symbol counts
        {SDLK_UNKNOWN, SDL_SCANCODE_F, 'F'},            // a non-Latin layout: the position
        {SDLK_0, SDL_SCANCODE_0, '0'},
        {SDLK_9, SDL_SCANCODE_9, '9'},
        {SDLK_KP_1, SDL_SCANCODE_KP_1, VK_NUMPAD0 + 1},
        {SDLK_KP_0, SDL_SCANCODE_KP_0, VK_NUMPAD0},
        {SDLK_F1, SDL_SCANCODE_F1, VK_F1},
        {SDLK_F10, SDL_SCANCODE_F10, VK_F10},
        {SDLK_F12, SDL_SCANCODE_F12, VK_F12},
        {SDLK_RETURN, SDL_SCANCODE_RETURN, VK_RETURN},
        {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, VK_RETURN},
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, VK_ESCAPE},
        {SDLK_SPACE, SDL_SCANCODE_SPACE, VK_SPACE},
        {SDLK_TAB, SDL_SCANCODE_TAB, VK_TAB},
        {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, VK_BACK},
        {SDLK_LEFT, SDL_SCANCODE_LEFT, VK_LEFT},
        {SDLK_UP, SDL_SCANCODE_UP, VK_UP},
        {SDLK_RIGHT, SDL_SCANCODE_RIGHT, VK_RIGHT},
        {SDLK_DOWN, SDL_SCANCODE_DOWN, VK_DOWN},
        {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, VK_PRIOR},
        {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, VK_SHIFT},
        {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, VK_SHIFT},
        {SDLK_LCTRL, SDL_SCANCODE_LCTRL, VK_CONTROL},
        {SDLK_RALT, SDL_SCANCODE_RALT, VK_MENU},
        {SDLK_LALT, SDL_SCANCODE_LALT, VK_MENU},
        {SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, VK_OEM_1},
        {SDLK_MINUS, SDL_SCANCODE_MINUS, VK_OEM_MINUS},
        {SDLK_UNKNOWN, SDL_SCANCODE_INTERNATIONAL1, VK_OEM_102},
        // Media and vendor keys: Windows' own codes where it has them, else
        // the code it gives keys without one, so that every key is seen.
        {SDLK_MUTE, SDL_SCANCODE_MUTE, 0xAD},
        {SDLK_AUDIOMUTE, SDL_SCANCODE_AUDIOMUTE, 0xAD},
        {SDLK_VOLUMEDOWN, SDL_SCANCODE_VOLUMEDOWN, 0xAE},
        {SDLK_VOLUMEUP, SDL_SCANCODE_VOLUMEUP, 0xAF},
        {SDLK_AUDIONEXT, SDL_SCANCODE_AUDIONEXT, 0xB0},
        {SDLK_AUDIOPLAY, SDL_SCANCODE_AUDIOPLAY, 0xB3},
        {SDLK_MAIL, SDL_SCANCODE_MAIL, 0xB4},
        {SDLK_AC_BACK, SDL_SCANCODE_AC_BACK, 0xA6},
        {SDLK_SLEEP, SDL_SCANCODE_SLEEP, 0x5F},
        {SDLK_POWER, SDL_SCANCODE_POWER, KeyWithoutCode},
        {SDLK_KBDILLUMUP, SDL_SCANCODE_KBDILLUMUP, KeyWithoutCode},
        {SDLK_BRIGHTNESSDOWN, SDL_SCANCODE_BRIGHTNESSDOWN, KeyWithoutCode},
        {SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, KeyWithoutCode},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VirtualKeyOf(c.symbol, c.scancode), c.vk) << SDL_GetScancodeName(c.scancode);
}

TEST(FitPicture, UsesTheLargestWholeScaleElseASmoothOne) {
    struct Case {
        int ow, oh;
        Placement want;
    };
    // The whole scale is the smaller of the two integer quotients, and the rest is split evenly.
    // For 1920x1080 these are 3 and 2, so the picture is 1280x960 at (320, 60). Where a quotient
    // is 0 the picture shrinks to fit: 320x400 gives 320x240, with 80 rows above. At 639x480 the
    // height 479.25 is cut to 479 and the one spare row is not halved into an offset.
    const Case cases[] = {
        {640, 480, {0, 0, 640, 480, true}},
        {1024, 768, {192, 144, 640, 480, true}},
        {1280, 960, {0, 0, 1280, 960, true}},
        {1920, 1080, {320, 60, 1280, 960, true}},
        {2560, 1440, {320, 0, 1920, 1440, true}},
        {400, 300, {0, 0, 400, 300, false}},
        {320, 400, {0, 80, 320, 240, false}},
        {639, 480, {0, 0, 639, 479, false}},
    };
    for (const Case& c : cases) {
        Placement p = FitPicture(640, 480, c.ow, c.oh);
        EXPECT_EQ(p.x, c.want.x) << c.ow << "x" << c.oh;
        EXPECT_EQ(p.y, c.want.y) << c.ow << "x" << c.oh;
        EXPECT_EQ(p.width, c.want.width) << c.ow << "x" << c.oh;
        EXPECT_EQ(p.height, c.want.height) << c.ow << "x" << c.oh;
        EXPECT_EQ(p.whole, c.want.whole) << c.ow << "x" << c.oh;
    }
    // An output without area, such as a minimised window, must give an empty placement and not a
    // division by zero.
    Placement none = FitPicture(640, 480, 0, 0);
    EXPECT_EQ(none.width, 0);
}

TEST(FitPicture, MapsTheOutputBackToPictureCoordinates) {
    Placement twice = FitPicture(640, 480, 1920, 1080);  // scale 2 at (320, 60)
    for (int x : {0, 1, 319, 320, 321, 1599, 1600})
        for (int y : {0, 59, 60, 61, 1019, 1020}) {
            POINT p = OutputToPicture(twice, 640, 480, x, y);
            // The expected value rounds down, also left of and above the picture. Output x 319
            // gives fx = -1 and so -1; plain integer division would give 0 and mistake the border
            // for the first column. Nothing is clamped: x = 1600 gives 640, one past the last
            // column.
            int fx = x - 320, fy = y - 60;
            EXPECT_EQ(p.x, fx >= 0 ? fx / 2 : -((-fx + 1) / 2)) << x;
            EXPECT_EQ(p.y, fy >= 0 ? fy / 2 : -((-fy + 1) / 2)) << y;
        }
    // Every picture pixel maps to an output pixel that maps back to it.
    for (const Placement& p : {twice, FitPicture(640, 480, 400, 300), FitPicture(640, 480, 1024, 768)})
        for (int x = 0; x < 640; x += 7) {
            // Three quarters of x keeps y inside the 480 rows: the last x, 637, gives 477.
            POINT o = PictureToOutput(p, 640, 480, x, x * 3 / 4);
            POINT back = OutputToPicture(p, 640, 480, o.x, o.y);
            // At 400 pixels wide, several picture columns share one output pixel, so the way back
            // may miss by one; from 640 upwards it has to be exact.
            if (p.whole || p.width >= 640) {
                EXPECT_EQ(back.x, x);
            }
            EXPECT_LE(std::abs(back.x - x), 1);
        }
}

// An .ico file with one uncompressed picture.
std::vector<unsigned char> IconFile(int width, int height, int bits,
                                    const std::vector<unsigned char>& image) {
    // A 6-byte header and one 16-byte directory entry, then the image at offset 22. Bytes not set
    // below stay zero.
    std::vector<unsigned char> f(6 + 16 + image.size());
    f[2] = 1;
    f[4] = 1;
    // Width and height are single bytes, so sizes above 255 do not fit as they are.
    f[6] = (unsigned char)width;
    f[7] = (unsigned char)height;
    f[12] = (unsigned char)bits;
    std::uint32_t size = std::uint32_t(image.size()), offset = 22;
    // The numbers are copied in the machine's own byte order, which matches the file format only
    // on little-endian machines. DibHeader relies on the same.
    std::memcpy(&f[14], &size, 4);
    std::memcpy(&f[18], &offset, 4);
    std::copy(image.begin(), image.end(), f.begin() + 22);
    return f;
}

std::vector<unsigned char> DibHeader(int width, int height, int bits) {
    std::vector<unsigned char> h(40);
    std::uint32_t v = 40;
    std::memcpy(&h[0], &v, 4);
    // An icon's header counts the colour rows and the mask rows together, so a 2 x 2 picture says
    // 4. The positive height means that the bottom row comes first.
    std::int32_t w = width, hh = height * 2;
    std::memcpy(&h[4], &w, 4);
    std::memcpy(&h[8], &hh, 4);
    h[12] = 1;
    h[14] = (unsigned char)bits;
    return h;
}

TEST(IconFile, DecodesA24BitPictureWithItsMask) {
    // 2 x 2: bottom row first; rows padded to 4 bytes.
    std::vector<unsigned char> image = DibHeader(2, 2, 24);
    // Colours are stored blue, green, red. Two pixels take 6 bytes, and 2 more pad the row to 8.
    unsigned char pixels[] = {0, 0, 255, 0, 255, 0, 0, 0,    // bottom: red, green
                              255, 0, 0, 255, 255, 255, 0, 0};  // top: blue, white
    // One bit per pixel, the leftmost in the highest bit: 0x40 is 01 in its top two bits, which
    // hides the second pixel of the bottom row.
    unsigned char mask[] = {0x40, 0, 0, 0, 0x00, 0, 0, 0};  // bottom right is transparent
    // The mask has to follow the colour rows directly; the file holds no offset for it.
    image.insert(image.end(), std::begin(pixels), std::end(pixels));
    image.insert(image.end(), std::begin(mask), std::end(mask));
    std::vector<unsigned char> file = IconFile(2, 2, 24, image);
    IconPicture p;
    ASSERT_TRUE(DecodeIconFile(file.data(), file.size(), p));
    ASSERT_EQ(p.width, 2);
    ASSERT_EQ(p.height, 2);
    // The decoded picture runs from the top row down, the reverse of the file. A hidden pixel
    // loses its colour as well: the green one becomes plain 0.
    EXPECT_EQ(p.argb[0], 0xFF0000FFu);  // top left blue
    EXPECT_EQ(p.argb[1], 0xFFFFFFFFu);
    EXPECT_EQ(p.argb[2], 0xFFFF0000u);  // bottom left red
    EXPECT_EQ(p.argb[3], 0x00000000u);  // masked
}

TEST(IconFile, DecodesAPalettePicture) {
    std::vector<unsigned char> image = DibHeader(8, 1, 1);
    // Two entries of four bytes, black and then white. The fourth byte is 0 in both, yet the
    // pixels must come out opaque.
    unsigned char palette[] = {0, 0, 0, 0, 255, 255, 255, 0};
    // 0xA5 is 10100101, so with 1 as white the row reads w b w b b w b w.
    unsigned char row[] = {0xA5, 0, 0, 0};
    unsigned char mask[] = {0x00, 0, 0, 0};
    image.insert(image.end(), std::begin(palette), std::end(palette));
    image.insert(image.end(), std::begin(row), std::end(row));
    image.insert(image.end(), std::begin(mask), std::end(mask));
    std::vector<unsigned char> file = IconFile(8, 1, 1, image);
    IconPicture p;
    ASSERT_TRUE(DecodeIconFile(file.data(), file.size(), p));
    const std::uint32_t w = 0xFFFFFFFF, b = 0xFF000000;
    EXPECT_EQ(p.argb, (std::vector<std::uint32_t>{w, b, w, b, b, w, b, w}));
}

TEST(IconFile, RefusesDamagedFiles) {
    // The directory and the header agree with each other, but the 1024 bytes of colour for 16 x 16
    // pixels of 32 bits are absent; the whole file is 62 bytes long.
    std::vector<unsigned char> image = DibHeader(16, 16, 32);
    std::vector<unsigned char> good = IconFile(16, 16, 32, image);  // pixels missing
    IconPicture p;
    EXPECT_FALSE(DecodeIconFile(good.data(), good.size(), p));
    EXPECT_FALSE(DecodeIconFile(nullptr, 0, p));
    unsigned char shortHeader[] = {0, 0, 1, 0, 5, 0};  // five entries, none there
    EXPECT_FALSE(DecodeIconFile(shortHeader, sizeof shortHeader, p));
    // The cuts run from 0 to 60 bytes and so end inside the header, the directory entry and the
    // picture header in turn.
    for (std::size_t cut = 0; cut < good.size(); cut += 5)
        EXPECT_FALSE(DecodeIconFile(good.data(), cut, p)) << cut;
    std::vector<unsigned char> farOffset = good;
    // The offset becomes 0x7F0000FF, far past the end, and has to be refused before anything is
    // read there.
    farOffset[18] = 0xFF;
    farOffset[21] = 0x7F;
    EXPECT_FALSE(DecodeIconFile(farOffset.data(), farOffset.size(), p));
    // The same p went through all the calls above, so no refusal may leave pixels behind.
    EXPECT_TRUE(p.argb.empty());
}

TEST(IconFile, DecodesTheProgramsIcon) {
    RegisterResources();
    HRSRC found = FindResource(nullptr, "MAIN", RT_ICON);
    ASSERT_NE(found, nullptr);
    IconPicture p;
    ASSERT_TRUE(DecodeIconFile(LockResource(LoadResource(nullptr, found)),
                               SizeofResource(nullptr, found), p));
    EXPECT_GE(p.width, 16);
    // One value per pixel, with no padding between rows.
    EXPECT_EQ(p.argb.size(), std::size_t(p.width) * p.height);
    int opaque = 0;
    // At least one pixel must be fully opaque; an inverted or misplaced mask could leave the icon
    // invisible.
    for (std::uint32_t c : p.argb) opaque += (c >> 24) == 0xFF;
    EXPECT_GT(opaque, 0);
}

TEST(Widen, ReplicatesBitsSoFullFieldsGiveFullBytes) {
    EXPECT_EQ(Widen(31, 5), 255);
    EXPECT_EQ(Widen(63, 6), 255);
    EXPECT_EQ(Widen(0, 5), 0);
    // The field's bits are repeated until the byte is full: 10000 becomes 10000 100, which is
    // 0x84. A plain shift would give 0x80, and 31 would become 248 instead of 255.
    EXPECT_EQ(Widen(16, 5), 0x84);
    EXPECT_EQ(Widen(1, 1), 255);
    // A field wider than a byte keeps its upper 8 bits.
    EXPECT_EQ(Widen(0x1FF, 9), 0xFF);
    WideningTable t;
    ASSERT_TRUE(t.Build(0xF800, 0x07E0, 0x001F));
    EXPECT_EQ(t[0xFFFF], 0xFFFFFFu & 0xFFFFFF);
    EXPECT_EQ(t[0xF800], 0xFF0000u);
    EXPECT_EQ(t[0x07E0], 0x00FF00u);
    EXPECT_EQ(t[0x001F], 0x0000FFu);
    // Build may be called again on the same table and replaces its layout. The top bit belongs to
    // no colour here, so 0x7FFF is already white.
    ASSERT_TRUE(t.Build(0x7C00, 0x03E0, 0x001F));  // 5:5:5
    EXPECT_EQ(t[0x7FFF], 0xFFFFFFu);
    EXPECT_FALSE(t.Build(0xF0F0, 0x0F00, 0x000F));  // a mask in two pieces
}

TEST(Widen, TableGivesEveryPixelItsFieldsWidened) {
    // Besides the usual layouts there are red and blue exchanged, a 9-bit red, and a layout with
    // no red at all.
    const std::uint32_t layouts[][3] = {{0xF800, 0x07E0, 0x001F}, {0x7C00, 0x03E0, 0x001F},
                                        {0x001F, 0x07E0, 0xF800}, {0x0F00, 0x00F0, 0x000F},
                                        {0xFF80, 0x0070, 0x000F}, {0x0000, 0x0FF0, 0x000F}};
    for (const auto& m : layouts) {
        WideningTable t;
        ASSERT_TRUE(t.Build(m[0], m[1], m[2]));
        // The counter is wider than 16 bits because a 16-bit one would wrap to 0 and never reach
        // the limit.
        for (std::uint32_t p = 0; p < 65536; ++p) {
            std::uint32_t rgb = 0;
            for (std::uint32_t mask : m) {
                // __builtin_ctz is undefined for 0, so an empty mask takes shift 0; its field then
                // has 0 bits.
                int shift = mask ? __builtin_ctz(mask) : 0, bits = __builtin_popcount(mask);
                // The masks come in the order red, green, blue, so red ends up in the highest of
                // the three bytes.
                rgb = rgb << 8 | Widen((p & mask) >> shift, bits);
            }
            // The check after this one compares widened colours and not p itself, because bits
            // outside the masks, or the lowest of a 9-bit field, cannot be recovered from 8-bit
            // colours.
            ASSERT_EQ(t[std::uint16_t(p)], rgb) << std::hex << m[0] << " " << p;
            // What a picture read back from its widened pixels gives widens the same.
            ASSERT_EQ(t[t.Narrowed(rgb)], rgb) << std::hex << m[0] << " " << p;
        }
        // Rows, in every length up to a few blocks and scaled, give the same.
        std::vector<std::uint16_t> row(65536 + 13);
        // The factor is odd, so the low 16 bits take each of the 65536 values once before
        // repeating: the longest row covers the whole table in a scattered order.
        for (std::size_t i = 0; i < row.size(); ++i) row[i] = std::uint16_t(i * 40503u);
        for (int scale : {1, 2, 3})
            for (int count : {0, 1, 7, 8, 9, 23, 65549}) {
                // One extra element with a known value shows a write past the end; for a count of
                // 0 it is the only element.
                std::vector<std::uint32_t> out(std::size_t(count) * scale + 1, 0xDEADBEEF);
                t.Row(row.data(), count, out.data(), scale);
                // Each source pixel is repeated scale times: at scale 3, outputs 0 to 2 come from
                // row[0] and output 3 from row[1].
                for (int i = 0; i < count * scale; ++i)
                    ASSERT_EQ(out[std::size_t(i)], t[row[std::size_t(i / scale)]]) << scale << " " << count << " " << i;
                ASSERT_EQ(out.back(), 0xDEADBEEF) << "nothing past the row";
            }
    }
}

TEST(HostWindowIds, AreReadInTheFormsHostsWrite) {
    // The result 0 stands for "no window", so text that is not entirely a number has to give 0 and
    // not the part that could be read: "12ab" is not 12.
    EXPECT_EQ(ParseWindowId("12345"), 12345ul);
    EXPECT_EQ(ParseWindowId("0x2a00007"), 0x2a00007ul);
    EXPECT_EQ(ParseWindowId(""), 0ul);
    EXPECT_EQ(ParseWindowId(nullptr), 0ul);
    EXPECT_EQ(ParseWindowId("12ab"), 0ul);
    // strtoul would accept a minus sign and leading blanks, and would answer an overflow with its
    // largest value; these forms have to be refused here.
    EXPECT_EQ(ParseWindowId("-5"), 0ul);
    EXPECT_EQ(ParseWindowId("99999999999999999999999"), 0ul);
    EXPECT_EQ(ParseWindowId("010"), 10ul) << "decimal, not octal";
    EXPECT_EQ(ParseWindowId("0x"), 0ul);
    EXPECT_EQ(ParseWindowId(" 12"), 0ul);
}

TEST(Beep, IsAShortToneWithSoftEdges) {
    std::vector<std::int16_t> tone = sound::BeepTone(44100, 0xFFFFFFFF);
    // 150 milliseconds at 44100 samples per second are 6615 samples.
    ASSERT_EQ(tone.size(), 44100u * 150 / 1000);
    // Starting at 0 and ending near it avoids a click at either edge.
    EXPECT_EQ(tone.front(), 0);
    EXPECT_LE(std::abs(tone.back()), 200);
    int peak = 0;
    // Widening to int first keeps the absolute value of -32768 in range.
    for (std::int16_t s : tone) peak = std::max(peak, std::abs(int(s)));
    EXPECT_GT(peak, 7000);
    // A rate of 0 has no samples to give, so the tone is empty.
    EXPECT_TRUE(sound::BeepTone(0, 0).empty());
}

}  // namespace
