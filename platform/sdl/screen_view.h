// A window that shows presented frames: the full-screen show, a captioned or
// borderless window, or the window of an X screen-saver host.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/system/backend.h"
#include "platform/sdl/fit.h"
#include "platform/sdl/presenter_surface.h"
#include "platform/sdl/presenter_texture.h"
#include "platform/sdl/view.h"
#include "platform/sdl/widen.h"

namespace pf::sdl {

enum class ScreenKind {
    FullScreen,  // borderless, covering the display
    Framed,      // with a caption
    Plain,       // borderless at the window's place
    Host,        // an existing window of another program
};

struct ScreenSpec {
    HWND hwnd = nullptr;
    ScreenKind kind = ScreenKind::Plain;
    std::string title;  // UTF-8
    SDL_Rect place{};   // outer position and client size; for FullScreen the display
    bool minimised = false;
    bool topmost = false;
    SDL_Surface* icon = nullptr;
    SDL_Window* host = nullptr;  // with Host: the window to draw into (not owned)
};

class ScreenView : public View {
public:
    static std::unique_ptr<ScreenView> Open(const ScreenSpec& spec, std::string& error);
    ScreenView(const ScreenView&) = delete;
    ScreenView& operator=(const ScreenView&) = delete;
    ~ScreenView() override;

    SDL_Window* Window() const override { return window_; }
    void Redraw() override;
    void Changed() override;
    void Pointer(const SDL_Event& event) override;
    void CloseBox() override;

    ScreenKind Kind() const { return kind_; }
    // The part of the program's screen (its coordinates) that this window shows.
    void SetSource(const RECT& source) { source_ = source; }
    // Uploads the source part of the frame (the whole frame when the frame is
    // not screen-sized) and shows it.
    void Show(const FrameView& frame);
    // A point of the program's screen in window coordinates, for warping.
    POINT WindowPointOf(int screenX, int screenY) const;
    // Whether the user (not the program) minimised the window.
    bool UserMinimised() const { return userMinimised_; }
    void SetUserMinimised(bool m) { userMinimised_ = m; }

private:
    ScreenView() = default;
    bool MakeRenderer(std::string& error);
    bool SoftwareRenderer();
    bool Upload(const FrameView& frame, const RECT& part);
    Placement PlacementIn(int outputWidth, int outputHeight) const;
    void Draw();
    void Pace();

    HWND hwnd_ = nullptr;
    ScreenKind kind_ = ScreenKind::Plain;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;  // in software mode only for frames the presenter refuses
    bool software_ = false;  // the CPU draws: frames go straight into the window surface
    bool barsByWindow_ = false;  // the window's black background fills around the picture
    SurfacePresenter presenter_;  // in software mode
    TexturePresenter textures_;    // otherwise
    bool byPresenter_ = false;     // the last frame went through one of them
    SDL_Texture* texture_ = nullptr;
    int textureWidth_ = 0, textureHeight_ = 0;
    Uint32 textureFormat_ = 0;
    WideningTable widening_;
    bool vsync_ = false;
    std::int64_t lastPresent_ = 0;  // CLOCK_MONOTONIC nanoseconds; 0 before the first frame
    RECT source_{};
    RECT applied_{};  // the client rectangle last given to the X window
    bool pointerKnown_ = false;
    POINT lastPointer_{};
    bool userMinimised_ = false;
};

}  // namespace pf::sdl
