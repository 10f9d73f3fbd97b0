// The viewport wipe: ClipRect opened or closed step by step.
#include "el/draw/blit.h"
#include "el/draw/display.h"
#include "el/system/elSystem.h"

namespace elDraw {

// The full view that a wipe opens to or closes from. ClipRect is the rectangle that actually
// moves, so it can be rebuilt from this one afterwards.
RECT SavedClipRect = {0, 0, 0, 0};
// 1 while opening, 2 while closing, 0 when idle, and -1 when the view is shut and SavedClipRect
// holds the one to bring back.
std::int32_t WipeState = 0;
std::int32_t WipeClosing = 0;
std::int32_t WipeType = 0;
float WipeSpeed = 0.0f;
std::int32_t WipeBand = 0;
std::int32_t WipeOpened = 0;
std::int32_t WipeClosed = 0;

namespace {

using Edge = LONG RECT::*;

LONG CentreX() { return SavedClipRect.left + (SavedClipRect.right - SavedClipRect.left) / 2; }
LONG CentreY() { return SavedClipRect.top + (SavedClipRect.bottom - SavedClipRect.top) / 2; }
// An odd band loses a pixel: 5 gives 2 on each side of the centre, 4 in all.
LONG HalfBand() { return WipeBand / 2; }

// One edge moving by s in direction dir (-1 or +1) toward target; it stops there.
bool OpenEdge(Edge edge, int dir, int s) {
    LONG& value = ClipRect.*edge;
    LONG target = SavedClipRect.*edge;
    value += dir * s;
    // The product is negative while the edge is still short of its target. A top edge going from
    // 80 to 0 by 50 stands at 30, giving -30, so it goes on; at -20 the product is 20, and it
    // snaps to 0.
    if ((value - target) * dir < 0) return false;
    value = target;
    return true;
}

// Two edges moving apart; both snap to the saved edges once either reaches.
bool OpenPair(Edge low, Edge high, int s) {
    LONG& lo = ClipRect.*low;
    LONG& hi = ClipRect.*high;
    lo -= s;
    hi += s;
    // Snapping both together lets the pair finish in one step even when the centre was rounded and
    // one side has a pixel more to go.
    if (lo <= SavedClipRect.*low || hi >= SavedClipRect.*high) {
        lo = SavedClipRect.*low;
        hi = SavedClipRect.*high;
    }
    return lo == SavedClipRect.*low && hi == SavedClipRect.*high;
}

bool AtSaved(Edge low, Edge high) {
    return ClipRect.*low == SavedClipRect.*low && ClipRect.*high == SavedClipRect.*high;
}

// Opens the first pair of edges, then the second.
bool OpenInTurn(Edge firstLow, Edge firstHigh, Edge secondLow, Edge secondHigh, int s) {
    // The second pair first moves on the call after the first pair has arrived, so the two phases
    // never share a step.
    if (!AtSaved(firstLow, firstHigh)) OpenPair(firstLow, firstHigh, s);
    else OpenPair(secondLow, secondHigh, s);
    return AtSaved(firstLow, firstHigh) && AtSaved(secondLow, secondHigh);
}

bool StepOpening(int s) {
    switch (WipeType) {
        case 1: return OpenEdge(&RECT::top, -1, s);
        case 2: return OpenEdge(&RECT::bottom, +1, s);
        case 3: return OpenEdge(&RECT::left, -1, s);
        case 4: return OpenEdge(&RECT::right, +1, s);
        case 5: return OpenPair(&RECT::top, &RECT::bottom, s);
        case 6: return OpenPair(&RECT::left, &RECT::right, s);
        case 7: {
            // Both results are stored before they are combined. Calling OpenPair inside the &&
            // would skip the vertical move whenever the horizontal one was unfinished.
            bool across = OpenPair(&RECT::left, &RECT::right, s);
            bool down = OpenPair(&RECT::top, &RECT::bottom, s);
            return across && down;
        }
        case 8:
            return OpenInTurn(&RECT::top, &RECT::bottom, &RECT::left,
                              &RECT::right, s);
        case 9:
            return OpenInTurn(&RECT::left, &RECT::right, &RECT::top,
                              &RECT::bottom, s);
        default: return false;
    }
}

// Collapses ClipRect to the empty shape from which StepOpening grows. Only the edges that the type
// moves are changed; the rest keep the saved view.
void SetStartShape() {
    LONG cx = CentreX(), cy = CentreY(), h = HalfBand();
    RECT& r = ClipRect;
    switch (WipeType) {
        case 1: r.top = SavedClipRect.bottom; break;
        case 2: r.bottom = SavedClipRect.top; break;
        case 3: r.left = SavedClipRect.right; break;
        case 4: r.right = SavedClipRect.left; break;
        case 5: r.top = r.bottom = cy; break;
        case 6: r.left = r.right = cx; break;
        case 7: r.left = r.right = cx; r.top = r.bottom = cy; break;
        // With a view 640 wide and a band of 40, this is a line from 300 to 340 at mid-height.
        // OpenInTurn stretches it to full height first and then widens it.
        case 8: r.left = cx - h; r.right = cx + h; r.top = r.bottom = cy; break;
        case 9: r.top = cy - h; r.bottom = cy + h; r.left = r.right = cx; break;
        default: break;
    }
}

// Two edges moving toward each other; true once they meet or cross.
bool ClosePair(Edge low, Edge high, int s) {
    // The edges are not pinned when they cross: 310 and 330 moved by 15 end as 325 and 315, which
    // counts as closed.
    ClipRect.*low += s;
    ClipRect.*high -= s;
    return ClipRect.*low >= ClipRect.*high;
}

// Closes to the band around the centre (first pair), then shuts the second pair.
bool CloseInTurn(Edge bandLow, Edge bandHigh, LONG centre, Edge low, Edge high, int s) {
    LONG& lo = ClipRect.*bandLow;
    LONG& hi = ClipRect.*bandHigh;
    LONG h = HalfBand();
    // True until the band is reached. Both edges are then set exactly onto it, so later calls fall
    // through to ClosePair. With centre 320 and h = 20, edges at 290 and 350 moved by 15 become
    // 305 and 335 and are set to 300 and 340.
    if (lo != centre - h && hi != centre + h) {
        lo += s;
        hi -= s;
        if (lo >= centre - h || hi <= centre + h) {
            lo = centre - h;
            hi = centre + h;
        }
        return false;
    }
    return ClosePair(low, high, s);
}

bool CloseAll(int s) {
    RECT& r = ClipRect;
    r.left += s;
    r.right -= s;
    r.top += s;
    r.bottom -= s;
    // A direction that has shut is pinned to the centre again on each step while the other is
    // still closing. In a 640 x 480 view the height shuts first, and its edges would otherwise
    // drift apart, crossed.
    if (r.left >= r.right) r.left = r.right = CentreX();
    if (r.top >= r.bottom) r.top = r.bottom = CentreY();
    return r.left == r.right && r.top == r.bottom;
}

bool StepClosing(int s) {
    RECT& r = ClipRect;
    const RECT& saved = SavedClipRect;
    switch (WipeType) {
        case 1: return (r.top += s) >= saved.bottom;
        case 2: return (r.bottom -= s) <= saved.top;
        case 3: return (r.left += s) >= saved.right;
        case 4: return (r.right -= s) <= saved.left;
        case 5: return ClosePair(&RECT::top, &RECT::bottom, s);
        case 6: return ClosePair(&RECT::left, &RECT::right, s);
        case 7: return CloseAll(s);
        case 8:
            return CloseInTurn(&RECT::left, &RECT::right, CentreX(), &RECT::top,
                               &RECT::bottom, s);
        case 9:
            return CloseInTurn(&RECT::top, &RECT::bottom, CentreY(), &RECT::left,
                               &RECT::right, s);
        default: return false;
    }
}

}  // namespace

int StartWipe(int closing, int type, float speed, int band) {
    // A running wipe is not interrupted; 0 tells the caller that the new one was refused.
    if (WipeState > 0) return 0;
    // After a close or HideView, ClipRect is collapsed. It has to be restored before the next
    // line, or the collapsed rectangle would be saved as the full view.
    if (WipeState == -1) ClipRect = SavedClipRect;
    SavedClipRect = ClipRect;
    // The remainder is 0 to 8 for a non-negative random number, so the type falls within 1 to 9.
    if (type == 0) type = elSystem::Random() % 9 + 1;
    WipeOpened = 0;
    WipeClosed = 0;
    WipeClosing = closing;
    WipeType = type;
    WipeSpeed = speed;
    WipeBand = band;
    if (closing) {
        WipeState = 2;
        return 1;
    }
    // An opening takes its collapsed shape at once, before the first StepWipe; a closing starts
    // from the view as it stands.
    WipeState = 1;
    SetStartShape();
    return 1;
}

int StepWipe() {
    if (WipeState <= 0) return 0;
    // The added 1 keeps a slow wipe moving when the product truncates to 0: 0.2 gives 1 pixel and
    // 3.7 gives 4.
    int s = int(elSystem::FrameDelta * WipeSpeed) + 1;
    if (WipeState == 1 && StepOpening(s)) {
        WipeState = 0;
        WipeOpened = 1;
    } else if (WipeState == 2 && StepClosing(s)) {
        WipeState = -1;
        WipeClosed = 1;
    }
    // The step that finishes the wipe also returns 1; 0 comes back only on calls made while no
    // wipe is running.
    return 1;
}

// Shuts the view at once, without steps. The state of -1 makes the next StartWipe bring back the
// rectangle saved here.
void HideView() {
    SavedClipRect = ClipRect;
    ClipRect.right = ClipRect.left;
    ClipRect.bottom = ClipRect.top;
    WipeState = -1;
}

}  // namespace elDraw
