// Damage tracking and shared presentation give the same pixels as filling and
// copying everything: a long random run of every kind of write is replayed
// with the lazy scheme off, and each step's surfaces and presented frame must
// match. Each presented frame's list of changes must cover what changed.
#include <cstdint>
#include <vector>

#include "draw_fixture.h"
#include "platform/gdi.h"
#include "platform/run.h"
#include "platform/window.h"

using namespace draw_test;

namespace {

// Checks lazy surface handling by running the same pseudo-random drawing twice, with the lazy
// scheme on and off, and comparing hashes of the pixels. A scene owns a window, a device and a few
// surfaces; each step does one kind of write, and any newly presented frame is then checked
// against its own list of changes. Every fourth step the primary, the back buffer and the last
// presented frame are hashed into a digest, and the digests of both runs must agree one by one. A
// last test without randomness pins down exactly which rectangles are reported.
constexpr int W = 64, H = 48;

LRESULT Proc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }

// Xors in each byte and then multiplies, so the order of the bytes matters. Passing an earlier
// result as h continues that hash, which is how rows and whole surfaces are joined into one value.
std::uint64_t Hash(const BYTE* p, std::size_t n, std::uint64_t h = 1469598103934665603ull) {
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// A linear congruential generator: the same seed gives the same steps in both runs. The low 8 bits
// are dropped because they repeat after short periods. With seed 1 the first state is 1015568748,
// so the first Below(6) is 3967065 % 6 = 3. n must be at least 1.
struct Rng {
    std::uint32_t state;
    int Below(int n) {
        state = state * 1664525u + 1013904223u;
        return int((state >> 8) % std::uint32_t(n));
    }
};

struct Scene {
    int bpp;
    bool chain;
    IDirectDraw* dd = nullptr;
    IDirectDrawSurface *primary = nullptr, *back = nullptr, *sprite = nullptr, *sheet = nullptr,
                       *scratch = nullptr;
    // One entry for each step at which the pixels were read, not for each step.
    std::vector<std::uint64_t> digests;
    std::vector<BYTE> shown;  // the presented frame before, for the change check
    long lastFrame = pf::PresentedFrameCount();  // frames of earlier runs do not count

    Scene(int depth, bool flipChain) : bpp(depth), chain(flipChain) {
        WNDCLASS wc{};
        wc.lpfnWndProc = Proc;
        wc.lpszClassName = "DAMAGETEST";
        RegisterClass(&wc);
        HWND hwnd = CreateWindowEx(0, "DAMAGETEST", "t", WS_POPUP | WS_VISIBLE, 0, 0, W, H,
                                   nullptr, nullptr, nullptr, nullptr);
        dd = MakeDevice(hwnd, DDSCL_FULLSCREEN | DDSCL_ALLOWREBOOT | DDSCL_EXCLUSIVE);
        EXPECT_EQ(dd->SetDisplayMode(W, H, bpp), DD_OK);
        DDSURFACEDESC d{};
        d.dwSize = sizeof d;
        d.dwFlags = DDSD_CAPS;
        d.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
        // With a chain the back buffer is attached to the primary and presented by Flip; without
        // one it is a separate surface of the same size that gets copied.
        if (chain) {
            d.dwFlags |= DDSD_BACKBUFFERCOUNT;
            d.dwBackBufferCount = 1;
            d.ddsCaps.dwCaps |= DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_3DDEVICE;
        }
        EXPECT_EQ(dd->CreateSurface(&d, &primary, nullptr), DD_OK);
        if (chain) {
            DDSCAPS caps{DDSCAPS_BACKBUFFER};
            EXPECT_EQ(primary->GetAttachedSurface(&caps, &back), DD_OK);
        } else {
            back = MakeSurface(dd, W, H);
        }
        sprite = MakeSurface(dd, 8, 8);
        scratch = MakeSurface(dd, W, H);
        FillPattern(sprite, 8, 8);
        // Two pixels get the key's value, so that keyed copies of the sprite leave holes where the
        // old target shows through.
        Poke(sprite, 2, 2, 0);
        Poke(sprite, 5, 1, 0);
        SetKey(sprite, 0);
        // Glyphs as the show draws them: large keyed sprites, often where the
        // same one was drawn before the last clear.
        sheet = MakeSurface(dd, 40, 20);
        FillPattern(sheet, 40, 20);
        // One transparent pixel in each column, spread over the rows: column 3 gets row 21 % 20 =
        // 1. As 7 and 20 share no factor, every row gets two of them.
        for (int i = 0; i < 40; ++i) Poke(sheet, i, (i * 7) % 20, 0);
        SetKey(sheet, 0);
    }
    ~Scene() { dd->Release(); }

    RECT AnyRect(Rng& r, int w, int h) {
        LONG left = r.Below(w), top = r.Below(h);
        return RECT{left, top, left + 1 + r.Below(w - left), top + 1 + r.Below(h - top)};
    }
    void Fill(IDirectDrawSurface* s, RECT* rect, DWORD value) {
        DDBLTFX fx{};
        fx.dwSize = sizeof fx;
        fx.dwFillColor = value;
        s->Blt(rect, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
    }
    void Present(Rng& r) {
        if (chain) {
            primary->Flip(nullptr, DDFLIP_WAIT);
        } else if (r.Below(2)) {
            primary->BltFast(0, 0, back, nullptr, DDBLTFAST_WAIT);
        } else {
            primary->Blt(nullptr, back, nullptr, DDBLT_WAIT, nullptr);
        }
    }
    void Step(Rng& r) {
        static const DWORD colors[] = {0, 0, 0, 0x1234, 0xFFFFFF, 0x00FF00FF};
        DWORD color = colors[r.Below(6)];
        switch (r.Below(16)) {
        case 0: case 1: case 2: Fill(back, nullptr, color); break;
        case 3: {
            RECT rect = AnyRect(r, W, H);
            Fill(back, &rect, color);
            break;
        }
        case 4: case 5: case 6: {
            RECT from = AnyRect(r, 8, 8);
            back->BltFast(DWORD(r.Below(W - 8)), DWORD(r.Below(H - 8)), sprite, &from,
                          DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
            break;
        }
        case 7: case 8: Present(r); break;
        case 9: {  // a lock writes some of its rectangle, or a whole lock promised to
                   // write or only read there does
            RECT rect = AnyRect(r, W, H);
            DDSURFACEDESC d{};
            d.dwSize = sizeof d;
            IDirectDrawSurface* s = r.Below(4) ? back : primary;
            const int kind = r.Below(3);
            if (kind) pf::LockFor(s, rect, kind == 1);
            if (s->Lock(kind ? nullptr : &rect, &d, DDLOCK_WAIT, nullptr) != DD_OK) break;
            auto* p = static_cast<BYTE*>(d.lpSurface);
            if (kind) p += long(rect.top) * d.lPitch + rect.left * (bpp / 8);
            if (kind == 2) {
                std::uint64_t h = 1469598103934665603ull;
                for (LONG y = 0; y < rect.bottom - rect.top; ++y)
                    h = Hash(p + y * d.lPitch, std::size_t(rect.right - rect.left) * (bpp / 8), h);
                digests.push_back(h);
            } else {
                for (int i = 0; i < 5; ++i)
                    p[long(r.Below(rect.bottom - rect.top)) * d.lPitch +
                      r.Below(rect.right - rect.left) * (bpp / 8)] = BYTE(r.Below(256));
            }
            s->Unlock(d.lpSurface);
            break;
        }
        case 10: {  // device-context drawing, each call adding what it covers
            HDC dc = nullptr;
            if (back->GetDC(&dc) != DD_OK) break;
            RECT rect = AnyRect(r, W, H);
            const int x = r.Below(W), y = r.Below(H);
            switch (r.Below(6)) {
            case 0: SetPixel(dc, x, y, RGB(r.Below(256), 40, 200)); break;
            case 1: InvertRect(dc, &rect); break;
            case 2: {
                HBRUSH brush = CreateSolidBrush(RGB(200, r.Below(256), 40));
                FillRect(dc, &rect, brush);
                DeleteObject(brush);
                break;
            }
            case 3: Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom); break;
            case 4:
                MoveToEx(dc, x, y, nullptr);
                LineTo(dc, r.Below(W), r.Below(H));
                break;
            default: {  // a copy within the surface, mirrored at times
                const int w = 1 + r.Below(W / 2), h = 1 + r.Below(H / 2);
                StretchBlt(dc, x, y, r.Below(2) ? w : -w, h, dc, r.Below(W / 2), r.Below(H / 2), w,
                           h, SRCCOPY);
                break;
            }
            }
            back->ReleaseDC(dc);
            break;
        }
        case 11: {  // the back buffer read, and copied within itself
            RECT from = AnyRect(r, W / 2, H / 2);
            sprite->BltFast(0, 0, back, &from, DDBLTFAST_WAIT);
            back->BltFast(DWORD(r.Below(W / 2)), DWORD(r.Below(H / 2)), back, &from, DDBLTFAST_WAIT);
            break;
        }
        case 12: {  // writes to the primary itself
            RECT rect = AnyRect(r, W, H);
            RECT from = AnyRect(r, 8, 8);
            if (r.Below(2)) Fill(primary, r.Below(2) ? &rect : nullptr, color);
            else if (r.Below(2)) primary->BltFast(DWORD(rect.left), DWORD(rect.top), sprite, nullptr, DDBLTFAST_WAIT);
            else primary->BltFast(DWORD(r.Below(W - 8)), DWORD(r.Below(H - 8)), sprite, &from,
                                  DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
            break;
        }
        case 13:
            if (r.Below(4) == 0) {
                pf::LoseAllSurfaces();
                for (IDirectDrawSurface* s : {primary, back, sprite, sheet, scratch}) s->Restore();
            }
            break;
        case 14: {  // a glyph, at one of a few places
            RECT from{0, 0, 16 + r.Below(5), 16 + r.Below(5)};
            if (r.Below(2)) from = RECT{20, 0, 40, 20};
            else if (r.Below(3) == 0) from = RECT{0, 0, 40, 20};  // wide: cut areas leave large pieces
            const DWORD x = DWORD(4 * r.Below(4)), y = DWORD(3 * r.Below(3));
            back->BltFast(x, y, sheet, &from, (r.Below(4) ? DDBLTFAST_SRCCOLORKEY : 0) | DDBLTFAST_WAIT);
            break;
        }
        default: {  // the primary copied back into the back buffer
            if (r.Below(3) == 0) back->BltFast(0, 0, primary, nullptr, DDBLTFAST_WAIT);
            break;
        }
        }
    }
    // The surfaces' pixels, read through a copy so that reading changes nothing.
    std::uint64_t Digest(IDirectDrawSurface* s, std::uint64_t h) {
        EXPECT_EQ(scratch->BltFast(0, 0, s, nullptr, DDBLTFAST_WAIT), DD_OK);
        DDSURFACEDESC d{};
        d.dwSize = sizeof d;
        EXPECT_EQ(scratch->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
        for (int y = 0; y < H; ++y)
            h = Hash(static_cast<const BYTE*>(d.lpSurface) + long(y) * d.lPitch,
                     std::size_t(W * bpp / 8), h);
        scratch->Unlock(d.lpSurface);
        return h;
    }
    void CheckChanges() {
        const pf::PresentedFrame* f = pf::LastPresentedFrame();
        if (!f || f->number <= lastFrame) return;
        if (f->number == lastFrame + 1 && !f->allChanged && !shown.empty()) {
            std::vector<bool> covered(std::size_t(W * H));
            for (const RECT& c : f->changed)
                for (LONG y = c.top; y < c.bottom; ++y)
                    for (LONG x = c.left; x < c.right; ++x) covered[std::size_t(y * W + x)] = true;
            int bytes = bpp / 8;
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    if (covered[std::size_t(y * W + x)]) continue;
                    std::size_t at = std::size_t(y) * std::size_t(f->pitch) + std::size_t(x * bytes);
                    ASSERT_EQ(std::memcmp(&f->pixels[at], &shown[at], std::size_t(bytes)), 0)
                        << "frame " << f->number << " changed at " << x << "," << y << " unreported";
                }
        }
        shown = f->pixels;
        lastFrame = f->number;
    }
    void Go(int steps, std::uint32_t seed) {
        Rng r{seed};
        const long firstFrame = lastFrame;
        for (int i = 0; i < steps; ++i) {
            Step(r);
            CheckChanges();
            // Reading the pixels fills what a clear left to fill later: some
            // steps go unread, so that the next ones draw over such areas.
            if (i % 4 != 3 && i + 1 < steps) continue;
            std::uint64_t h = Digest(back, Digest(primary, 1469598103934665603ull));
            if (const pf::PresentedFrame* f = pf::LastPresentedFrame(); f && f->number > firstFrame)
                h = Hash(f->pixels.data(), f->pixels.size(), h);
            digests.push_back(h);
        }
    }
};

std::vector<std::uint64_t> Replay(int bpp, bool chain, bool lazy, std::uint32_t seed) {
    pf::Start(pf::Options{});
    // Set before the scene makes its surfaces, so that the whole run is drawn under one scheme.
    pf::SetLazySurfaces(lazy);
    Scene run(bpp, chain);
    run.Go(3000, seed);
    return run.digests;
}

struct Setup {
    int bpp;
    bool chain;
};

class DamageTest : public ::testing::TestWithParam<Setup> {};

TEST_P(DamageTest, EveryStepMatchesFillingAndCopyingEverything) {
    for (std::uint32_t seed : {1u, 77u, 4242u}) {
        std::vector<std::uint64_t> lazy = Replay(GetParam().bpp, GetParam().chain, true, seed);
        std::vector<std::uint64_t> eager = Replay(GetParam().bpp, GetParam().chain, false, seed);
        ASSERT_EQ(lazy.size(), eager.size());
        // The reported index counts digests: with 3000 steps there are 750, and digest n was taken
        // after step 4n + 3, counted from 0. Index 10 thus means step 43, and the fault may have
        // come in during the three steps before it.
        for (std::size_t i = 0; i < lazy.size(); ++i)
            ASSERT_EQ(lazy[i], eager[i]) << "seed " << seed << ", step " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, DamageTest,
                         ::testing::Values(Setup{16, false}, Setup{32, false}, Setup{16, true},
                                           Setup{24, false}));

// The show's usual frame: after two frames a clear refills only what was
// drawn, the presentation copies nothing, and the backend hears of both
// frames' sprites only.
TEST(Damage, PresentationSharesAndReportsOnlyTheSprites) {
    pf::Start(pf::Options{});
    Scene run(16, false);
    RECT all{0, 0, W, H};
    for (int frame = 0; frame < 3; ++frame) {
        run.Fill(run.back, nullptr, 0);
        run.back->BltFast(DWORD(4 + 10 * frame), 5, run.sprite, nullptr, DDBLTFAST_SRCCOLORKEY);
        ASSERT_EQ(run.primary->BltFast(0, 0, run.back, nullptr, DDBLTFAST_WAIT), DD_OK);
    }
    const pf::PresentedFrame* f = pf::LastPresentedFrame();
    ASSERT_FALSE(f->allChanged);
    ASSERT_EQ(f->changed.size(), 2u);
    EXPECT_EQ(f->changed[0].left, 14);
    EXPECT_EQ(f->changed[1].left, 24);
    EXPECT_EQ(f->Pixel(24, 5), PatternAt(0, 0));
    EXPECT_EQ(f->Pixel(14, 5), 0u);
    // A different clear colour tells all; drawing through a device context
    // tells what each call covers.
    run.Fill(run.back, nullptr, 0x1234);
    run.primary->BltFast(0, 0, run.back, nullptr, DDBLTFAST_WAIT);
    EXPECT_TRUE(pf::LastPresentedFrame()->allChanged);
    auto tells = [](const pf::PresentedFrame* frame, LONG x, LONG y) {
        for (const RECT& c : frame->changed)
            if (x >= c.left && x < c.right && y >= c.top && y < c.bottom) return true;
        return false;
    };
    HDC dc = nullptr;
    ASSERT_EQ(run.back->GetDC(&dc), DD_OK);
    SetPixel(dc, 1, 1, RGB(255, 0, 0));
    run.back->ReleaseDC(dc);
    run.primary->BltFast(0, 0, run.back, nullptr, DDBLTFAST_WAIT);
    ASSERT_FALSE(pf::LastPresentedFrame()->allChanged);
    EXPECT_TRUE(tells(pf::LastPresentedFrame(), 1, 1));
    EXPECT_FALSE(tells(pf::LastPresentedFrame(), 2, 2));
    EXPECT_EQ(pf::LastPresentedFrame()->Pixel(1, 1), 0xF800u);
    run.Fill(run.back, &all, 0x1234);
    run.primary->BltFast(0, 0, run.back, nullptr, DDBLTFAST_WAIT);
    ASSERT_FALSE(pf::LastPresentedFrame()->allChanged);
    EXPECT_TRUE(tells(pf::LastPresentedFrame(), 1, 1));
    EXPECT_EQ(pf::LastPresentedFrame()->Pixel(1, 1), 0x1234u);
    run.Fill(run.back, &all, 0x1234);
    run.primary->BltFast(0, 0, run.back, nullptr, DDBLTFAST_WAIT);
    EXPECT_FALSE(pf::LastPresentedFrame()->allChanged);
    EXPECT_TRUE(pf::LastPresentedFrame()->changed.empty());
}

}  // namespace
