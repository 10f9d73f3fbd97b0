// What several fuzz targets share: a started headless platform with a window,
// an open display and the program's resources, set up once per process.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

// Starts the headless platform (virtual clock, message boxes answered OK),
// the main window and a windowed 640 x 480 display, once.
void StartDisplayOnce();
// A folder of this process (under TMPDIR, else /tmp), made once and removed at exit.
const std::string& ScratchFolder();
// Empties object slots 2..1023, releasing their surfaces.
void ClearObjects();

// An input put where a loader looks for it: a file of this process in the
// program's folder, or the resource "FUZZ" of a type. The bytes stay until
// the next input is put there; Remove takes the file away.
class PlacedInput {
public:
    PlacedInput(bool asFile, const char* extension, const char* resourceType, const std::uint8_t* data,
                std::size_t size);
    ~PlacedInput();
    bool Ready() const { return ready_; }
    const char* Name() const { return name_.c_str(); }  // what the library is given
    const char* Path() const;                            // the file's whole path, or the name

private:
    std::string name_, path_;
    bool ready_ = false;
};

}  // namespace fuzz
