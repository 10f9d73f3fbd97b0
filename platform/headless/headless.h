// What tests can read back from a headless run.
#pragma once

namespace pf {

long HeadlessFrameCount();  // frames presented so far
int HeadlessBeepCount();
int HeadlessMessageBoxCount();

}  // namespace pf
