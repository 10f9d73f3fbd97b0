// The font families that stand in for Windows face names.
#pragma once

namespace pf::draw {

// The family for a Shift-JIS face name, or null when the name is not known.
// fontconfig does not alias the Windows names; these are their counterparts
// in the IPA fonts.
const char* FamilyForFace(const char* sjisFace);

// The faces of the Shift-JIS character set.
constexpr const char* MinchoFamily = "IPAMincho";
constexpr const char* GothicFamily = "IPAGothic";

}  // namespace pf::draw
