// The shutdown sequence: display, sound and font record, then the close request once.
#include "el/app/quit.h"

#include "el/app/host_state.h"
#include "el/draw/blit.h"
#include "el/draw/display.h"
#include "el/draw/present.h"
#include "el/sound/sound.h"
#include "el/system/system_internal.h"
#include "platform/window.h"

namespace elSystem {

namespace {

// elDraw's colour-depth check ends the program this way too.
[[maybe_unused]] const bool QuitReachable = (Upward.Quit = Quit, true);

}  // namespace

int Quit() {
    elDraw::CloseScreen();
    elSound::Close();
    elDraw::FreeFont();
    if (Host.ExitState == 0) PostMessage(Program.MainWindow, WM_CLOSE, 0, 0);
    Host.ExitState = 2;
    return 1;
}

void QuitBlank() {
    elDraw::ClearScreen();
    elDraw::Flip();
    Quit();
}

}  // namespace elSystem
