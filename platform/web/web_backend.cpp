// The web backend: the program's screen is the page's canvas, its input the
// page's events, its sound Web Audio; where the desktop would sleep or wait
// for a message it yields to the browser.
#include "platform/core/system/backend.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/core/sound/service.h"
#include "platform/core/system/input_script.h"
#include "platform/core/window/input.h"
#include "platform/dialog.h"
#include "platform/joystick.h"
#include "platform/system.h"
#include "platform/web/audio_output.h"
#include "platform/web/bridge.h"
#include "platform/web/frame_pixels.h"
#include "platform/web/web_parts.h"
#include "platform/web/windows_view.h"

namespace pf::web {
namespace {

// A program that waits by reading the clock lets the page run this often.
constexpr double BusyYieldMs = 50;

class WebBackend final : public Backend {
public:
    WebBackend(const Options& o, std::vector<ScriptEvent> script)
        : options_(o), scriptedJoysticks_(std::any_of(script.begin(), script.end(),
                                                      [](const ScriptEvent& e) {
                                                          return e.kind == ScriptEvent::Joy ||
                                                                 e.kind == ScriptEvent::JoyOff;
                                                      })),
          script_(std::move(script)), startMs_(web_now_ms()) {}
    ~WebBackend() override { views_.CloseAll(); }

    std::uint64_t Milliseconds() override {
        double now = web_now_ms();
        if (now - lastYield_ >= BusyYieldMs) {
            web_sleep(0);
            lastYield_ = now = web_now_ms();
        }
        return std::uint64_t(now - startMs_);
    }

    void Sleep(DWORD ms) override {
        web_sleep(int(std::min<DWORD>(ms, 0x7FFFFFFF)));
        lastYield_ = web_now_ms();
    }

    // The page's events, and the input script's when there is one: its next
    // event comes at once when the program waits with nothing queued.
    bool Pump(bool wait) override {
        std::size_t queued = QueuedMessageCount();
        bool delivered = TakeEvents();
        delivered = script_.DeliverDue() || delivered;
        std::string reason;
        if (wait && !delivered && QueuedMessageCount() == queued && !script_.Done())
            delivered = script_.DeliverNext(reason);
        while (wait && !delivered && QueuedMessageCount() == queued) {
            web_wait_events(sound::WaitSliceMs());
            lastYield_ = web_now_ms();
            delivered = TakeEvents();
            sound::Service();  // the music is topped up while the loop waits
        }
        if (delivered) views_.Refresh();
        return true;
    }

    SIZE DesktopSize() override { return modeSet_ ? mode_ : SIZE{640, 480}; }
    int DesktopBpp() override { return modeSet_ ? modeBpp_ : 32; }

    bool SetDisplayMode(int width, int height, int bpp) override {
        if (width <= 0 || height <= 0 || width > 8192 || height > 8192) return false;
        if (bpp != 16 && bpp != 24 && bpp != 32) return false;
        modeSet_ = true;
        mode_ = SIZE{width, height};
        modeBpp_ = bpp;
        return true;
    }
    void RestoreDisplayMode() override { modeSet_ = false; }

    void Present(const FrameView& frame) override {
        pixels_.Update(frame, rects_);
        web_show_frame(pixels_.Bytes(), pixels_.Width(), pixels_.Height(), rects_.data(),
                       int(rects_.size() / 4));
        lastYield_ = web_now_ms();
    }

    int MessageBox(HWND owner, const std::string& text, const std::string& caption,
                   UINT type) override {
        return views_.RunMessageBox(
            owner, text, caption, type, [this] { TakeEvents(); },
            [this] {
                web_wait_events(sound::WaitSliceMs());
                lastYield_ = web_now_ms();
            });
    }

    void BoxAnswered(const std::string& text, const std::string& caption) override {
        std::fprintf(stderr, "%s: message box \"%s\": %s\n", ProgramName(), caption.c_str(),
                     text.c_str());
    }

    std::unique_ptr<sound::Output> OpenAudioDevice(std::string& error) override {
        return OpenWebAudio(options_.virtualClock, error);
    }

    void WindowShown(HWND hwnd, int cmd) override { views_.Shown(hwnd, cmd); }
    void WindowDestroyed(HWND hwnd) override { views_.Destroyed(hwnd); }
    void WindowChanged(HWND hwnd) override { views_.Changed(hwnd); }

    draw::Engine* DrawingEngine() override { return &CanvasTextEngine(); }
    std::unique_ptr<draw::WindowCanvas> NewPictureCanvas() override { return NewBrowserCanvas(); }

    // The script's joysticks when it has any, else the page's gamepads.
    bool ReadJoystick(UINT id, JoystickReading& out) override {
        if (scriptedJoysticks_) return script_.ReadJoystick(id, out);
        WebGamepad pad{};
        if (id >= 2 || !web_gamepad(int(id), &pad)) return false;
        // The Gamepad API's axes run from -1 to 1.
        out.x = JoystickAxisPosition(std::lround(pad.x * 32767));
        out.y = JoystickAxisPosition(std::lround(pad.y * 32767));
        out.buttons = pad.buttons;
        return true;
    }

private:
    // Moves the page's events into the message queue; true when there were any.
    bool TakeEvents() {
        std::int32_t buffer[64 * EventWords];
        bool any = false;
        int n;
        while ((n = web_take_events(buffer, 64)) > 0) {
            any = true;
            for (int i = 0; i < n; ++i) Handle(buffer + i * EventWords);
        }
        return any;
    }

    void Handle(const std::int32_t* e) {
        switch (e[0]) {
        case KeyDown:
        case KeyUp: {
            const bool down = e[0] == KeyDown, alt = e[2] & 2, ctrl = e[2] & 4, shift = e[2] & 8;
            if (!views_.Key(e[1], down, shift, alt))
                PostKey(KeyMessageFor(down, e[1], alt, ctrl), e[1], down && (e[2] & 1));
            break;
        }
        case Mouse:
            if (!views_.Modal()) PostMouse(UINT(e[1]), e[2], e[3]);
            break;
        case WindowMouse: views_.Pointer(e[1], UINT(e[2]), e[3], e[4]); break;
        case Activate: PostActivate(e[1] != 0); break;
        case WindowClose: views_.CloseBox(e[1]); break;
        default: break;
        }
    }

    Options options_;
    bool scriptedJoysticks_;
    ScriptedInput script_;
    double startMs_;
    double lastYield_ = 0;
    bool modeSet_ = false;
    SIZE mode_{0, 0};
    int modeBpp_ = 32;
    FramePixels pixels_;
    std::vector<std::int32_t> rects_;
    WindowsView views_;
};

}  // namespace
}  // namespace pf::web

// For the browser tests: joystick id as the program reads it, x * 65536 + y;
// -1 when none is plugged in as that id.
extern "C" EMSCRIPTEN_KEEPALIVE double web_joystick_reading(int id) {
    JOYINFOEX info{};
    info.dwSize = sizeof info;
    info.dwFlags = JOY_RETURNX | JOY_RETURNY;
    if (pf::joyGetPosEx(UINT(id), &info) != JOYERR_NOERROR) return -1;
    return double(info.dwXpos) * 65536 + double(info.dwYpos);
}

namespace pf {

std::unique_ptr<Backend> MakeWebBackend(const Options& options, std::string& error) {
    std::vector<ScriptEvent> script;
    if (!options.inputFile.empty() && !LoadInputScript(options.inputFile, script, error))
        return nullptr;
    return std::make_unique<web::WebBackend>(options, std::move(script));
}

}  // namespace pf
