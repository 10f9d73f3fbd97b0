// Placed blits cut to ClipRect, fills, grab, invert and the viewport wipe.
#pragma once
#include <cstdint>

#include "platform/ddraw.h"

namespace elDraw {

// Keyed blits onto the back buffer / onto an object.
HRESULT Put(int x, int y, int object, int left, int top, int right, int bottom);
HRESULT PutTo(int target, int x, int y, int object, int left, int top, int right,
                  int bottom);
// The same without the colour key.
void PutSolid(int x, int y, int object, int left, int top, int right, int bottom);
HRESULT PutSolidTo(int target, int x, int y, int object, int left, int top, int right,
                       int bottom);

HRESULT ClearScreen();
HRESULT ClearObject(int object);
HRESULT ClearRect(int left, int top, int right, int bottom);
HRESULT WhiteScreen();
HRESULT WhiteRect(int left, int top, int right, int bottom);
// Copies the back-buffer rectangle to (0, 0) of the object, unkeyed, unclipped.
void GrabScreen(int object, int left, int top, int right, int bottom);
HRESULT Invert(int left, int top, int right, int bottom);

// The viewport wipe.
extern RECT SavedClipRect;   // the full viewport while a wipe runs
extern std::int32_t WipeState;   // 0 idle, 1 opening, 2 closing, -1 closed
extern std::int32_t WipeClosing;
extern std::int32_t WipeType;    // 1..9
extern float WipeSpeed;          // extra pixels per second of each moving edge
extern std::int32_t WipeBand;    // centre band of types 8 and 9
extern std::int32_t WipeOpened;  // set on the step that finishes an opening
extern std::int32_t WipeClosed;  // set on the step that finishes a closing

int StartWipe(int closing, int type, float speed, int band);  // 1 started, 0 refused
int StepWipe();  // 0 no wipe running, 1 a step was made
void HideView();

}  // namespace elDraw
