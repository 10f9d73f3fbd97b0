// The screen transitions drawn by Flip (internal to elDraw).
#pragma once

namespace elDraw {

// Draws step Transition.Counter of the running transition and advances it.
void StepTransition();

}  // namespace elDraw
