#include "el/draw/fade_level.h"

float FadeLevel = 10.0f;

namespace elDraw {

void ClampFadeLevel() {
    if (FadeLevel > 10) FadeLevel = 10;
    if (!(FadeLevel >= 0)) FadeLevel = 0;
}

}  // namespace elDraw
