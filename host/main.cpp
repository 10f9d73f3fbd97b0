// Process entry: the platform parses its options and calls WinMain.
#include "host/saver.h"
#include "host/win_main.h"
#include "platform/run.h"
#include "resources/resources.h"

int main(int argc, char** argv) {
    RegisterResources();
    return pf::RunProgram(argc, argv, WinMain, CreatesNothing);
}
