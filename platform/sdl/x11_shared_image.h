// A picture in memory shared with the X server (MIT-SHM), put into an X11
// window: the pixels reach the server without going through the socket, and
// frames are sent without waiting for the server to show them. Only the
// picture is held; bars around it are filled by the server.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <memory>

namespace pf::sdl {

class SharedImage {
public:
    SharedImage();
    SharedImage(const SharedImage&) = delete;
    SharedImage& operator=(const SharedImage&) = delete;
    ~SharedImage();

    // Whether this way can be used for the window: an X11 window on a local
    // server that has MIT-SHM, with 0x00RRGGBB pixels. Asked once per window;
    // false for good after an image could not be made (no segment free).
    bool Usable(SDL_Window* window);
    // The pixels (0x00RRGGBB, rows pitch bytes apart) of an image of this
    // size, once the server has read what was last sent from them; null when
    // no image can be made.
    std::uint32_t* Pixels(int width, int height, long& pitch);
    // Sends rectangles of the image to the window, the image's top left at
    // (x, y) of the window, without waiting.
    void Send(const SDL_Rect* rects, int count, int x, int y);
    // Fills rectangles of the window black.
    void Black(const SDL_Rect* rects, int count);
    // Frees the image and leaves the window (before the window goes).
    void Release();

    // For tests: no window can use this way, as on a server without MIT-SHM.
    static void Forgo(bool forgo);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace pf::sdl
