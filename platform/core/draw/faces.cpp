/*
 * Translates a Windows face name into a font family by a linear search of a fixed table, giving
 * null for a null or unlisted name.
 */
#include "platform/core/draw/faces.h"

#include <cstring>

namespace pf::draw {
namespace {

struct FaceFamily {
    const char* face;  // Shift-JIS at run time (the sources are compiled to CP932)
    const char* family;
};

constexpr FaceFamily Faces[] = {
    {"標準明朝", MinchoFamily},
    {"標準ゴシック", GothicFamily},
    {"ＭＳ Ｐゴシック", "IPAPGothic"},
    {"ＭＳ ゴシック", "IPAGothic"},
    {"ＭＳ Ｐ明朝", "IPAPMincho"},
    {"ＭＳ 明朝", "IPAMincho"},
    {"MS PGothic", "IPAPGothic"},
    {"MS Gothic", "IPAGothic"},
    {"MS PMincho", "IPAPMincho"},
    {"MS Mincho", "IPAMincho"},
    {"MS UI Gothic", "IPAPGothic"},
};

}  // namespace

const char* FamilyForFace(const char* sjisFace) {
    if (!sjisFace) return nullptr;
    // The match is exact, byte for byte: case, spaces and full-width letters all count, so "ms
    // gothic" finds nothing.
    for (const FaceFamily& f : Faces)
        if (std::strcmp(f.face, sjisFace) == 0) return f.family;
    return nullptr;
}

}  // namespace pf::draw
