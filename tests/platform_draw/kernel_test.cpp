// The pixel loops against the plain per-pixel rules, on random data with odd
// widths and offsets.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "el/draw/soft_blit_isa.h"
#include "platform/core/draw/pixel_kernels.h"
#include "platform/core/draw/rect_scan.h"
#include "platform/core/draw/surface.h"
#include "platform/cpu.h"

namespace k = pf::kernels;

namespace {

bool Have(pf::SimdLevel level) { return pf::CpuSimdLevel() >= level; }

// Runs each vector form of the pixel loops, and of the rectangle scan, against a plain reference
// and demands identical output. Buffers start with known contents and are mostly compared whole,
// so a write outside the requested area fails as surely as a wrong pixel. The forms wider than
// SSE2 join the list after a processor check, because running them without support would raise an
// illegal instruction. Random data comes from fixed seeds, which lets a failing trial be repeated.
std::vector<std::uint16_t> RandomKeyed16(std::mt19937& rng, std::size_t n, std::uint16_t key) {
    std::vector<std::uint16_t> v(n);
    for (auto& p : v) p = (rng() % 3 == 0) ? std::uint16_t(rng()) : key;  // about a third lit
    return v;
}

TEST(PixelKernels, KeyedRect16FormsMatchThePlainRule) {
    std::mt19937 rng(12345);
    std::vector<k::KeyedRect16> forms{k::KeyedRect16Sse2, k::Table().keyedRect16};
    if (Have(pf::SimdLevel::Avx2)) forms.push_back(k::KeyedRect16Avx2);
    if (Have(pf::SimdLevel::Avx512)) forms.push_back(k::KeyedRect16Avx512);
    for (int trial = 0; trial < 400; ++trial) {
        // Mostly sprites' widths, some rows longer than eight vectors of 32.
        int width = int(rng() % (trial % 8 == 0 ? 300 : 70)), height = 1 + int(rng() % 4);
        int srcOffset = int(rng() % 17), dstOffset = int(rng() % 17);
        long srcPitch = 2 * long(width + srcOffset + int(rng() % 5));
        long dstPitch = 2 * long(width + dstOffset + int(rng() % 5));
        std::uint16_t key = (trial % 4 == 0) ? 0 : std::uint16_t(rng());
        std::vector<std::uint16_t> src = RandomKeyed16(rng, std::size_t(srcPitch / 2 * height), key);
        std::vector<std::uint16_t> base(std::size_t(dstPitch / 2 * height));
        for (auto& p : base) p = std::uint16_t(rng());
        auto run = [&](k::KeyedRect16 form) {
            std::vector<std::uint16_t> out = base;
            form(reinterpret_cast<std::uint8_t*>(out.data() + dstOffset), dstPitch,
                 reinterpret_cast<const std::uint8_t*>(src.data() + srcOffset), srcPitch, width, height, key);
            return out;
        };
        std::vector<std::uint16_t> want = run(k::KeyedRect16Plain);
        for (k::KeyedRect16 form : forms) {
            ASSERT_EQ(run(form), want) << "trial " << trial << " width " << width;
        }
    }
}

TEST(PixelKernels, FillRow16FormsWriteExactlyTheRun) {
    std::vector<void (*)(std::uint16_t*, int, std::uint16_t)> forms{k::FillRow16Sse2};
    if (Have(pf::SimdLevel::Avx2)) forms.push_back(k::FillRow16Avx2);
    for (auto form : forms)
        for (int count : {0, 1, 7, 8, 15, 16, 17, 33, 641}) {
            std::vector<std::uint16_t> row(std::size_t(count + 3), 0x5555);
            form(row.data() + 1, count, 0x1234);
            EXPECT_EQ(row[0], 0x5555);
            for (int i = 0; i < count; ++i) ASSERT_EQ(row[std::size_t(i + 1)], 0x1234);
            EXPECT_EQ(row[std::size_t(count + 1)], 0x5555);
        }
}

TEST(PixelKernels, FillRect16FormsWriteExactlyTheRectangle) {
    std::vector<k::FillRect16Fn> forms{k::FillRect16Sse2};
    if (Have(pf::SimdLevel::Avx2)) forms.push_back(k::FillRect16Avx2);
    for (auto form : forms)
        for (int width : {1, 7, 8, 9, 15, 16, 17, 32, 60, 256}) {
            const int pitch = width + 5, height = 3;  // in pixels
            std::vector<std::uint16_t> area(std::size_t(pitch * (height + 1)), 0x5555);
            form(reinterpret_cast<std::uint8_t*>(area.data() + 1), 2 * pitch, width, height, 0x1234);
            for (int i = 0; i < int(area.size()); ++i) {
                int x = (i - 1) % pitch, y = (i - 1) / pitch;
                bool inside = i >= 1 && y < height && x < width;
                ASSERT_EQ(area[std::size_t(i)], inside ? 0x1234 : 0x5555) << "width " << width << " at " << i;
            }
        }
}

TEST(PixelKernels, CopyShortRowsFormsCopyExactlyTheRows) {
    std::vector<k::CopyShortRowsFn> forms{k::CopyShortRowsSse2, k::Table().copyShortRows};
    if (Have(pf::SimdLevel::Avx2)) forms.push_back(k::CopyShortRowsAvx2);
    if (Have(pf::SimdLevel::Avx512)) forms.push_back(k::CopyShortRowsAvx512);
    std::mt19937 rng(99);
    for (auto form : forms)
        for (std::size_t bytes : {32, 33, 63, 64, 65, 120, 127, 128, 200, 255, 256, 511, 512}) {
            const long pitch = long(bytes) + 37, height = 3;
            std::vector<std::uint8_t> src(std::size_t(pitch * height)), area(std::size_t(pitch * (height + 1)), 0x55);
            for (auto& b : src) b = std::uint8_t(rng());
            form(area.data() + 1, pitch, src.data(), pitch, bytes, int(height));
            for (long i = 0; i < long(area.size()); ++i) {
                const long x = (i - 1) % pitch, y = (i - 1) / pitch;
                const bool inside = i >= 1 && y < height && x < long(bytes);
                ASSERT_EQ(area[std::size_t(i)], inside ? src[std::size_t(y * pitch + x)] : 0x55)
                    << "row of " << bytes << " at " << i;
            }
        }
}

// Rectangle kernels for every depth against a per-pixel reference.
struct Rect {
    // The first number is bytes per pixel; width and height are in pixels.
    int bytes, width, height;
    // Pitches are in bytes and may exceed the row: 11 pixels of 3 bytes take 33, leaving 15 spare
    // bytes in a destination pitch of 48 and 3 in a source pitch of 36.
    long dstPitch, srcPitch;
};

// Loads one pixel with the first byte lowest, on a little-endian machine, and zeros above it:
// bytes 20 10 give 0x1020. It copies no more than the pixel's own bytes, so the last pixel of a
// buffer can be read without running past its end.
std::uint32_t Read(const std::uint8_t* p, int bytes) {
    std::uint32_t v = 0;
    std::memcpy(&v, p, std::size_t(bytes));
    return v;
}

// The scans for rectangles meeting an area find exactly those that share a
// pixel with it, in order, at every list length (the vector steps and the
// rest), with edges that touch and miss by one.
TEST(RectScan, FormsFindExactlyTheMeetingRectangles) {
    std::mt19937 rng(2024);
    std::vector<pf::MeetingFn> forms{pf::MeetingSse2, k::Table().meeting};
    if (Have(pf::SimdLevel::Avx2)) forms.push_back(pf::MeetingAvx2);
    if (Have(pf::SimdLevel::Avx512)) forms.push_back(pf::MeetingAvx512);
    auto coordinate = [&] { return LONG(rng() % 24) - 2; };
    for (int trial = 0; trial < 600; ++trial) {
        const std::size_t count = std::size_t(trial % 41);
        std::vector<RECT> list(count);
        for (RECT& r : list) {
            r.left = coordinate();
            r.top = coordinate();
            r.right = r.left + 1 + LONG(rng() % 8);
            r.bottom = r.top + 1 + LONG(rng() % 8);
        }
        const LONG x = coordinate(), y = coordinate();
        const RECT area{x, y, x + 1 + LONG(rng() % 10), y + 1 + LONG(rng() % 10)};
        std::vector<std::uint16_t> want;
        for (std::size_t i = 0; i < count; ++i) {
            const RECT& r = list[i];
            if (r.left < area.right && area.left < r.right && r.top < area.bottom && area.top < r.bottom)
                want.push_back(std::uint16_t(i));
        }
        for (pf::MeetingFn form : forms) {
            std::vector<std::uint16_t> got(count + 1);
            got.resize(form(list.data(), count, area, got.data()));
            ASSERT_EQ(got, want) << "trial " << trial;
        }
    }
}

TEST(PixelKernels, RectangleKernelsMatchThePlainRules) {
    std::mt19937 rng(777);
    const Rect cases[] = {{2, 13, 5, 32, 40}, {2, 60, 60, 1280, 256}, {2, 3, 3, 6, 6},
                          {3, 11, 4, 48, 36}, {3, 1, 1, 3, 3},       {4, 9, 7, 48, 64},
                          {4, 5, 3, 20, 20}};
    for (const Rect& c : cases) {
        std::vector<std::uint8_t> src(std::size_t(c.srcPitch * c.height));
        std::vector<std::uint8_t> base(std::size_t(c.dstPitch * c.height));
        std::uint32_t key = c.bytes == 4 ? 0x00102030u : (c.bytes == 3 ? 0x102030u : 0x1020u);
        // Steps through the buffer pixel by pixel, across row ends. This keeps pixels in place
        // because every source pitch in the table is a multiple of its pixel size.
        for (std::size_t i = 0; i < src.size(); i += std::size_t(c.bytes)) {
            // About half the pixels get the key, so both outcomes of the keyed copy occur often.
            std::uint32_t v = rng() % 2 ? key : rng();
            std::memcpy(&src[i], &v, std::size_t(std::min<long>(c.bytes, long(src.size() - i))));
        }
        for (auto& b : base) b = std::uint8_t(rng());

        // Builds the expected buffer from base, so pixels equal to the key and the bytes beyond
        // each row keep their old contents.
        auto reference = [&](bool keyed) {
            std::vector<std::uint8_t> out = base;
            for (int y = 0; y < c.height; ++y)
                for (int x = 0; x < c.width; ++x) {
                    const std::uint8_t* s = &src[std::size_t(y * c.srcPitch + x * c.bytes)];
                    if (!keyed || Read(s, c.bytes) != key)
                        std::memcpy(&out[std::size_t(y * c.dstPitch + x * c.bytes)], s, std::size_t(c.bytes));
                }
            return out;
        };
        std::vector<std::uint8_t> keyed = base, plain = base, filled = base;
        k::CopyKeyed(keyed.data(), c.dstPitch, src.data(), c.srcPitch, c.width, c.height, c.bytes, key);
        k::Copy(plain.data(), c.dstPitch, src.data(), c.srcPitch, c.width, c.height, c.bytes);
        EXPECT_EQ(keyed, reference(true)) << "bytes " << c.bytes << " width " << c.width;
        EXPECT_EQ(plain, reference(false)) << "bytes " << c.bytes << " width " << c.width;

        std::uint32_t value = 0xA1B2C3D4u;
        k::Fill(filled.data(), c.dstPitch, c.width, c.height, c.bytes, value);
        for (int y = 0; y < c.height; ++y)
            for (long x = 0; x < c.dstPitch; ++x) {
                std::size_t at = std::size_t(y * c.dstPitch + x);
                bool inside = x < long(c.width) * c.bytes;
                // The fill value is laid down lowest byte first: two-byte pixels repeat D4 C3, and
                // three-byte ones D4 C3 B2. Bytes past the row must still match base.
                std::uint8_t want = inside ? std::uint8_t(value >> (8 * (x % c.bytes))) : base[at];
                ASSERT_EQ(filled[at], want) << "bytes " << c.bytes << " at " << x << "," << y;
            }
    }
}

// The row converter of bitmap copies gives what the per-pixel rule gives, for
// every 16-bit value and a sample of wider ones, between every pair of layouts.
TEST(PixelKernels, ConverterMatchesThePerPixelRule) {
    using pf::PixelLayout;
    const PixelLayout layouts[] = {PixelLayout::Rgb565, PixelLayout::Rgb555, PixelLayout::Rgb888,
                                   PixelLayout::Xrgb8888};
    std::mt19937 rng(99);
    for (PixelLayout from : layouts)
        for (PixelLayout to : layouts) {
            pf::SurfaceFormat f = pf::FormatOf(from), t = pf::FormatOf(to);
            pf::PixelConverter convert(f, t);
            std::vector<std::uint32_t> values;
            // Multiplying by 257 spreads the 16-bit count over 24 bits: 0x1234 becomes 0x124634,
            // and 0xFFFF becomes 0xFFFFFF.
            for (std::uint32_t v = 0; v < 65536; ++v) values.push_back(f.bpp == 16 ? v : v * 257);
            for (int i = 0; i < 100000; ++i) values.push_back(f.bpp == 16 ? rng() & 0xFFFF : rng());
            // Four bytes per value is enough for the widest destination layout.
            std::vector<std::uint8_t> in, out(values.size() * 4);
            for (std::uint32_t v : values) {
                ASSERT_EQ(convert(v), pf::EncodeRgb(t, pf::DecodeRgb(f, v))) << v;
                // Packs the low bytes of each value, lowest first; for a three-byte layout the top
                // byte of a random value is dropped here.
                for (int b = 0; b < f.BytesPerPixel(); ++b) in.push_back(std::uint8_t(v >> (8 * b)));
            }
            convert.Row(in.data(), out.data(), int(values.size()));
            // The mask repeats that loss for the expected value. 32-bit layouts get ~0u
            // separately, because shifting a 32-bit one by 32 is undefined.
            for (std::size_t i = 0; i < values.size(); ++i)
                ASSERT_EQ(pf::LoadPixel(&out[i * std::size_t(t.BytesPerPixel())], t.BytesPerPixel()),
                          pf::EncodeRgb(t, pf::DecodeRgb(f, values[i] & (f.bpp == 32 ? ~0u : (1u << f.bpp) - 1))))
                    << i;
        }
}

// One cap of the level moves the kernel tables of both layers, each to its
// set of the level in use, and lifting it brings back the processor's best.
TEST(PixelKernels, PaletteRowsTakeEachIndexsColourAndStopAtTheRowsEnd) {
    if (!Have(pf::SimdLevel::Avx512)) GTEST_SKIP() << "no AVX-512 here";
    std::mt19937 rng(7);
    std::vector<std::uint16_t> colours(256);
    for (auto& c : colours) c = std::uint16_t(rng());
    for (int count : {1, 2, 31, 32, 33, 63, 64, 65, 100, 360}) {
        std::vector<std::uint8_t> indices(static_cast<std::size_t>(count));
        for (auto& i : indices) i = std::uint8_t(rng());
        std::vector<std::uint16_t> out(std::size_t(count + 1), 0x5555);
        k::PaletteRow16Avx512(indices.data(), count, colours.data(),
                              reinterpret_cast<std::uint8_t*>(out.data()));
        for (int x = 0; x < count; ++x)
            ASSERT_EQ(out[std::size_t(x)], colours[indices[std::size_t(x)]]) << count;
        EXPECT_EQ(out[std::size_t(count)], 0x5555) << count;
    }
}

// Runs of coverage: the pixels taken are 255's (stored) and 0's (left), the
// rest untouched; a run with no coverage between is taken whole (the SSE2
// form leaving fewer than 16 at the end), and one with some stops there.
TEST(PixelKernels, CoverRunsTakeWholeAndNoCoverageOnly) {
    std::vector<k::CoverRun16Fn> forms{k::CoverRun16Sse2};
    if (Have(pf::SimdLevel::Avx512)) forms.push_back(k::CoverRun16Avx512);
    std::mt19937 rng(99);
    for (auto form : forms)
        for (int trial = 0; trial < 300; ++trial) {
            const int count = 1 + int(rng() % 200);
            std::vector<std::uint8_t> cover(static_cast<std::size_t>(count));
            for (auto& c : cover) c = rng() % 3 == 0 ? 255 : 0;
            int between =
                trial % 2 ? int(rng() % std::uint32_t(count)) : count;  // a partial one there
            if (between < count) cover[std::size_t(between)] = std::uint8_t(1 + rng() % 254);
            std::vector<std::uint16_t> out(static_cast<std::size_t>(count + 1));
            for (auto& p : out) p = std::uint16_t(rng());
            const std::vector<std::uint16_t> before = out;
            const int taken =
                form(cover.data(), count, 0x1234, reinterpret_cast<std::uint8_t*>(out.data()));
            ASSERT_LE(taken, between) << trial;
            if (between == count)
                ASSERT_GE(taken, form == k::CoverRun16Sse2 ? count - 15 : count) << trial;
            else ASSERT_GE(taken, form == k::CoverRun16Sse2 ? between - 15 : between) << trial;
            for (int x = 0; x <= count; ++x) {
                const bool stored = x < taken && cover[std::size_t(x)] == 255;
                ASSERT_EQ(out[std::size_t(x)], stored ? 0x1234 : before[std::size_t(x)])
                    << trial << " at " << x;
            }
        }
}

TEST(KernelTables, TheProbeFindsWhatTheCompilersOwnFinds) {
    __builtin_cpu_init();
    const pf::SimdLevel want =
        __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw")
            ? pf::SimdLevel::Avx512
        : __builtin_cpu_supports("avx2") ? pf::SimdLevel::Avx2
                                         : pf::SimdLevel::Sse2;
    EXPECT_EQ(pf::CpuSimdLevel(), want);
}

TEST(KernelTables, BothLayersFollowTheOneLevel) {
    struct Case {
        pf::SimdLevel cap;
        const elDraw::KernelSet* blitters;
        k::KeyedRect16 keyed;
    };
    std::vector<Case> cases{{pf::SimdLevel::Plain, &elDraw::ScalarKernels, k::KeyedRect16Sse2},
                            {pf::SimdLevel::Sse2, &elDraw::Sse2Kernels, k::KeyedRect16Sse2}};
    if (Have(pf::SimdLevel::Avx2))
        cases.push_back({pf::SimdLevel::Avx2, &elDraw::Avx2Kernels, k::KeyedRect16Avx2});
    if (Have(pf::SimdLevel::Avx512))
        cases.push_back({pf::SimdLevel::Avx512, &elDraw::Avx512Kernels, k::KeyedRect16Avx512});
    for (const Case& c : cases) {
        EXPECT_EQ(pf::LimitSimdLevel(c.cap), c.cap);
        EXPECT_EQ(&elDraw::ActiveKernels(), c.blitters) << int(c.cap);
        EXPECT_EQ(k::Table().keyedRect16, c.keyed) << int(c.cap);
    }
    EXPECT_EQ(pf::LimitSimdLevel(pf::SimdLevel::Avx512), pf::CpuSimdLevel());
    EXPECT_EQ(&elDraw::ActiveKernels(), cases.back().blitters);
}

}  // namespace
