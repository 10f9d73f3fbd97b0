// Process entry: the platform parses its options and calls WinMain.
#include "host/saver.h"
#include "host/win_main.h"
#include "platform/run.h"
#include "resources/resources.h"

namespace {

// The saver's own option, and its word on the Windows directory: the folder
// of the typing game's save file.
constexpr pf::ProgramOption SaverOptions[] = {
    {"fps", nullptr, true},
    {"windows-dir", "--windows-dir=DIR        the folder holding MORIVEL.dat", false},
    {nullptr, nullptr, false},
};

constexpr pf::ProgramInfo SaverProgram{
    .name = "morivel",
    .version = "1.00",
    .usage =
        "usage: morivel [options] [/s | /c[:N] | /p N]\n"
        "  /s (or nothing) runs the screen saver, /c shows the About box, /p ends at once\n"
        "  --fps or -fps (the saver's own) shows the frame rate over the saver\n",
    .options = SaverOptions,
    .createsNothing = CreatesNothing,
};

}  // namespace

int main(int argc, char** argv) {
    RegisterResources();
    return pf::RunProgram(argc, argv, WinMain, SaverProgram);
}
