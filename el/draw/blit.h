/// @file
/// Placed blits cut to ClipRect, fills, grab, invert and the viewport wipe.
#pragma once
#include <cstdint>

#include "platform/ddraw.h"

namespace elDraw {

/// The rectangle (left, top, right, bottom) of the object drawn at (x, y)
/// of the back buffer, cut to ClipRect, leaving out the pixels of the
/// object's colour key. The platform's status; a lost surface restores the
/// objects (elDraw::RestoreObjects) and the blit is not repeated.
HRESULT Put(int x, int y, int object, int left, int top, int right, int bottom);
/// The same onto the target object.
HRESULT PutTo(int target, int x, int y, int object, int left, int top, int right,
                  int bottom);
/// Put without the colour key.
void PutSolid(int x, int y, int object, int left, int top, int right, int bottom);
/// PutTo without the colour key.
HRESULT PutSolidTo(int target, int x, int y, int object, int left, int top, int right,
                       int bottom);

/// The back buffer filled black. Fills are not cut to ClipRect.
HRESULT ClearScreen();
/// The object's screen-sized rectangle filled black (nothing for an object smaller than the
/// screen).
HRESULT ClearObject(int object);
/// The rectangle of the back buffer filled black.
HRESULT ClearRect(int left, int top, int right, int bottom);
/// The back buffer filled white.
HRESULT WhiteScreen();
/// The rectangle of the back buffer filled white.
HRESULT WhiteRect(int left, int top, int right, int bottom);
/// Copies the back-buffer rectangle to (0, 0) of the object, unkeyed, unclipped.
void GrabScreen(int object, int left, int top, int right, int bottom);
/// The colours of the back buffer's rectangle inverted.
HRESULT Invert(int left, int top, int right, int bottom);

/// @name The viewport wipe
/// ClipRect, and with it every blit, opened from or closed to a line or a
/// point, one step per frame.
///@{

extern RECT SavedClipRect;        ///< the full viewport while a wipe runs
extern std::int32_t WipeState;    ///< 0 idle, 1 opening, 2 closing, -1 closed
extern std::int32_t WipeClosing;  ///< 0 the wipe opens, else it closes
extern std::int32_t WipeType;     ///< 1..9
extern float WipeSpeed;           ///< extra pixels per second of each moving edge
extern std::int32_t WipeBand;     ///< centre band of types 8 and 9
extern std::int32_t WipeOpened;   ///< set on the step that finishes an opening
extern std::int32_t WipeClosed;   ///< set on the step that finishes a closing

/// Starts a wipe: closing 0 opens the viewport, else closes it; type 1..9
/// (1 to 4 from one edge, 5 and 6 from the middle line, 7 from the centre, 8
/// and 9 through a band of band pixels; 0 picks one at random); speed the
/// extra pixels per second of each moving edge. 1 started, 0 refused while
/// a wipe runs. A closed viewport is put back first.
int StartWipe(int closing, int type, float speed, int band);
/// One step of the running wipe (called once per frame): every moving edge
/// moves by FrameDelta × speed + 1 pixels. 0 when no wipe runs, 1 after a step.
int StepWipe();
/// Closes the viewport at once (WipeState -1); the next StartWipe puts it back.
void HideView();
///@}

}  // namespace elDraw
