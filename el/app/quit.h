// The shutdown sequence every way out of the program goes through.
#pragma once

namespace elSystem {
int Quit();
void QuitBlank();
}  // namespace elSystem
