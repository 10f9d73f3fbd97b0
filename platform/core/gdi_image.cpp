// LoadImage of bitmaps from files and from RT_BITMAP resources, as DIB sections.
#include <sys/stat.h>

#include <cstdio>
#include <vector>

#include "platform/core/bmp.h"
#include "platform/core/surface_gdi.h"
#include "platform/resources.h"
#include "platform/system.h"

namespace pf {

namespace {

constexpr std::size_t kMaxFileBytes = std::size_t(64) << 20;

bool ReadWholeFile(const char* path, std::vector<BYTE>& out) {
    std::FILE* f = OpenStream(path, "rb");
    if (!f) return false;
    // A file over the limit is refused before it is read; the rest are read
    // into a buffer of their own size.
    struct stat st {};
    if (fstat(fileno(f), &st) != 0 || st.st_size > off_t(kMaxFileBytes)) {
        std::fclose(f);
        return false;
    }
    out.reserve(std::size_t(st.st_size));
    BYTE chunk[65536];
    bool ok = true;
    for (;;) {
        std::size_t n = std::fread(chunk, 1, sizeof chunk, f);
        if (out.size() + n > kMaxFileBytes) {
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

// The decoded image in a bitmap of width x height, scaled to nearest pixels.
HBITMAP MakeBitmap(const DecodedBitmap& image, int width, int height) {
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != std::size_t(image.width) * std::size_t(image.height))
        return nullptr;
    if (width <= 0) width = image.width;
    if (height <= 0) height = image.height;
    HBITMAP handle = NewBitmap(width, height);
    auto* bitmap = FindGdi<GdiBitmap>(handle, GdiKind::Bitmap);
    if (!bitmap) return nullptr;
    Canvas c = bitmap->View();
    for (int y = 0; y < height; ++y) {
        std::size_t row = std::size_t((long long)y * image.height / height) * std::size_t(image.width);
        for (int x = 0; x < width; ++x) {
            std::size_t column = std::size_t((long long)x * image.width / width);
            c.Put(x, y, image.pixels[row + column] & 0x00FFFFFF);
        }
    }
    return handle;
}

// A bitmap of a whole BMP file: at its own size decoded row by row straight
// into the bitmap, so that no second full copy of the pixels is made;
// scaled to width x height otherwise.
HBITMAP BitmapOf(const void* data, std::size_t size, int width, int height) {
    DecodedBitmap header;
    if (!ReadBmpHeader(data, size, header)) return nullptr;
    if ((width > 0 && width != header.width) || (height > 0 && height != header.height)) {
        DecodedBitmap image;
        return DecodeBmp(data, size, image) ? MakeBitmap(image, width, height) : nullptr;
    }
    HBITMAP handle = NewBitmap(header.width, header.height);
    auto* bitmap = FindGdi<GdiBitmap>(handle, GdiKind::Bitmap);
    if (!bitmap) return nullptr;
    Canvas c = bitmap->View();
    bool ok = DecodeBmpRows(data, size, [&](int y, const std::uint32_t* row) {
        auto* out = reinterpret_cast<std::uint32_t*>(c.At(0, y));
        for (int x = 0; x < header.width; ++x) out[x] = row[x] & 0x00FFFFFF;
    });
    if (ok) return handle;
    DeleteObject(handle);
    return nullptr;
}

}  // namespace

HANDLE LoadImage(HINSTANCE instance, const char* name, UINT type, int cx, int cy, UINT flags) {
    if (type != IMAGE_BITMAP || !name) return nullptr;
    if (flags & LR_LOADFROMFILE) {
        std::vector<BYTE> bytes;
        if (IS_INTRESOURCE(name) || !ReadWholeFile(name, bytes)) return nullptr;
        return BitmapOf(bytes.data(), bytes.size(), cx, cy);
    }
    const void* data = nullptr;
    std::size_t size = 0;
    if (!FindBitmapResource(instance, name, data, size)) return nullptr;
    return BitmapOf(data, size, cx, cy);
}

}  // namespace pf
