/// @file
/// The fade level: the brightness every sprite-font text is drawn at.
#pragma once

/// Brightness of the next text drawn, 0 (black) to 10 (unchanged). Exactly 10.0
/// draws with the plain keyed blit, any other value with the brightness blit at
/// FadeLevel / 10. Every text operation sets it back to 10.0 when it has drawn.
extern float FadeLevel;

namespace elDraw {
/// Above 10 becomes 10; below 0, or not a number, becomes 0.
void ClampFadeLevel();
}  // namespace elDraw
