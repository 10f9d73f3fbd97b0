/// @file
/// The shutdown sequence every way out of the program goes through.
#pragma once

namespace elSystem {
/// Ends the program: closes the display, the sound device and the font
/// record and asks the main window to close, after which the message loop
/// ends. Harmless when called again. Always 1.
int Quit();
/// A black frame shown, then Quit.
void QuitBlank();
}  // namespace elSystem
