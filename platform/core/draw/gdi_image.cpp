// LoadImage of bitmaps from files and from RT_BITMAP resources, as DIB sections.
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/core/draw/bmp.h"
#include "platform/core/draw/surface_gdi.h"
#include "platform/resources.h"
#include "platform/system.h"

namespace pf {

namespace {

constexpr std::size_t MaxFileBytes = std::size_t(64) << 20;

bool ReadWholeFile(const char* path, std::vector<BYTE>& out) {
    std::FILE* f = OpenStream(path, "rb");
    if (!f) return false;
    // A file over the limit is refused before it is read; the rest are read
    // into a buffer of their own size.
    struct stat st {};
    if (fstat(fileno(f), &st) != 0 || st.st_size > off_t(MaxFileBytes)) {
        std::fclose(f);
        return false;
    }
    out.reserve(std::size_t(st.st_size));
    BYTE chunk[65536];
    bool ok = true;
    for (;;) {
        std::size_t n = std::fread(chunk, 1, sizeof chunk, f);
        if (out.size() + n > MaxFileBytes) {
            ok = false;
            break;
        }
        out.insert(out.end(), chunk, chunk + n);
        if (n < sizeof chunk) {
            ok = !std::ferror(f);
            break;
        }
    }
    std::fclose(f);
    return ok;
}

bool FindBitmapResource(HINSTANCE instance, const char* name, const void*& data, std::size_t& size) {
    HRSRC res = FindResource(instance, name, RT_BITMAP);
    if (!res) return false;
    HGLOBAL loaded = LoadResource(instance, res);
    data = loaded ? LockResource(loaded) : nullptr;
    size = SizeofResource(instance, res);
    return data != nullptr;
}

// The picture scaled to nearest pixels in a bitmap of width x height, each
// decoded row put straight into the bitmap rows that take it.
HBITMAP ScaledBitmapOf(const void* data, std::size_t size, const DecodedBitmap& header, int width,
                       int height) {
    if (width <= 0) width = header.width;
    if (height <= 0) height = header.height;
    HBITMAP handle = NewBitmap(width, height);
    auto* bitmap = FindGdi<GdiBitmap>(handle, GdiKind::Bitmap);
    if (!bitmap) return nullptr;
    Canvas c = bitmap->View();
    // Bitmap row y shows picture row y * header.height / height: picture row
    // r fills bitmap rows first[r] up to first[r + 1].
    std::vector<int> first(std::size_t(header.height) + 1, -1), column(static_cast<std::size_t>(width));
    first[std::size_t(header.height)] = height;
    for (int y = height - 1; y >= 0; --y) first[std::size_t((long long)y * header.height / height)] = y;
    for (int r = header.height - 1; r >= 0; --r)
        if (first[std::size_t(r)] < 0) first[std::size_t(r)] = first[std::size_t(r) + 1];
    for (int x = 0; x < width; ++x) column[std::size_t(x)] = int((long long)x * header.width / width);
    bool ok = DecodeBmpRows(data, size, [&](int r, const std::uint32_t* row) {
        const int from = first[std::size_t(r)], to = first[std::size_t(r) + 1];
        if (from >= to) return;
        auto* out = reinterpret_cast<std::uint32_t*>(c.At(0, from));
        for (int x = 0; x < width; ++x) out[x] = row[column[std::size_t(x)]] & 0x00FFFFFF;
        for (int y = from + 1; y < to; ++y) std::memcpy(c.At(0, y), out, std::size_t(width) * 4);
    });
    if (ok) return handle;
    DeleteObject(handle);
    return nullptr;
}

// A bitmap of a whole BMP picture: at its own size kept encoded until its
// pixels are needed (the picture checked whole now), else scaled to width x
// height.
HBITMAP BitmapOf(std::unique_ptr<GdiBitmap::Encoded> picture, int width, int height) {
    DecodedBitmap header;
    if (!ReadBmpHeader(picture->data, picture->size, header)) return nullptr;
    if ((width > 0 && width != header.width) || (height > 0 && height != header.height))
        return ScaledBitmapOf(picture->data, picture->size, header, width, height);
    if (!CheckBmp(picture->data, picture->size, header)) return nullptr;
    return NewBitmap(header.width, header.height, std::move(picture));
}

}  // namespace

Canvas GdiBitmap::View() {
    if (encoded) {
        if (!memory.Allocate(pitch, height)) return Canvas{};
        DecodeEncodedInto(*this, 0, 0, width, height, PixelPacking{}, memory.data.get(), pitch);
        encoded.reset();
    }
    return Canvas{memory.data.get(), width, height, pitch, FormatOf(PixelLayout::Xrgb8888)};
}

bool DecodeEncodedInto(const GdiBitmap& bitmap, int left, int top, int width, int height,
                       const PixelPacking& packing, BYTE* out, long pitch) {
    return bitmap.encoded && DecodeBmpInto(bitmap.encoded->data, bitmap.encoded->size, left, top, width,
                                           height, packing, out, pitch);
}

HANDLE LoadImage(HINSTANCE instance, const char* name, UINT type, int cx, int cy, UINT flags) {
    if (type != IMAGE_BITMAP || !name) return nullptr;
    auto picture = std::make_unique<GdiBitmap::Encoded>();
    if (flags & LR_LOADFROMFILE) {
        if (IS_INTRESOURCE(name) || !ReadWholeFile(name, picture->file)) return nullptr;
        picture->data = picture->file.data();
        picture->size = picture->file.size();
    } else if (!FindBitmapResource(instance, name, picture->data, picture->size)) {
        return nullptr;
    }
    return BitmapOf(std::move(picture), cx, cy);
}

}  // namespace pf
