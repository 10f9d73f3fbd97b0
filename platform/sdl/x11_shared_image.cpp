// The shared image: segment, attachment, puts and their completion.
#include "platform/sdl/x11_shared_image.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/socket.h>

#include "platform/sdl/x11_errors.h"

namespace pf::sdl {
namespace {

bool Forgone = false;

// The server reads the segment only when it runs on this machine, which a
// connection through a local socket shows (a forwarded display comes by TCP).
bool LocalConnection(Display* display) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    return getsockname(ConnectionNumber(display), reinterpret_cast<sockaddr*>(&address), &length) == 0 &&
           address.ss_family == AF_UNIX;
}

}  // namespace

struct SharedImage::State {
    SDL_Window* checked = nullptr;  // the window Usable was last asked about
    bool usable = false;
    Display* display = nullptr;
    Window window = 0;
    Visual* visual = nullptr;
    GC gc = nullptr;
    XImage* image = nullptr;
    XShmSegmentInfo segment{};
    unsigned long lastPut = 0;  // the request whose completion frees the pixels; 0 for none

    void FreeImage() {
        if (!image) return;
        XShmDetach(display, &segment);
        image->data = nullptr;
        XDestroyImage(image);
        image = nullptr;
        shmdt(segment.shmaddr);
        segment = XShmSegmentInfo{};
        lastPut = 0;
    }

    // Leaves the window; Usable stays false for it.
    void Free() {
        if (display) {
            FreeImage();
            if (gc) XFreeGC(display, gc);
        }
        gc = nullptr;
        display = nullptr;
        window = 0;
        visual = nullptr;
        usable = false;
    }

    bool MakeImage(int width, int height) {
        image = XShmCreateImage(display, visual, 24, ZPixmap, nullptr, &segment, unsigned(width),
                                unsigned(height));
        if (!image) return false;
        if (image->bits_per_pixel != 32 || image->byte_order != LSBFirst) {
            XDestroyImage(image);
            image = nullptr;
            return false;
        }
        const std::size_t bytes = std::size_t(image->bytes_per_line) * std::size_t(height);
        segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
        void* at = segment.shmid >= 0 ? shmat(segment.shmid, nullptr, 0) : reinterpret_cast<void*>(-1);
        if (at == reinterpret_cast<void*>(-1)) {
            if (segment.shmid >= 0) shmctl(segment.shmid, IPC_RMID, nullptr);
            XDestroyImage(image);
            image = nullptr;
            return false;
        }
        segment.shmaddr = image->data = static_cast<char*>(at);
        segment.readOnly = False;
        const bool attached = WithoutXErrors(display, [&] { XShmAttach(display, &segment); });
        // Marked for removal once attached: it goes with the last detachment,
        // whatever becomes of either side.
        shmctl(segment.shmid, IPC_RMID, nullptr);
        if (!attached) {
            image->data = nullptr;
            XDestroyImage(image);
            image = nullptr;
            shmdt(at);
            segment = XShmSegmentInfo{};
            return false;
        }
        return true;
    }
};

SharedImage::SharedImage() : state_(std::make_unique<State>()) {}

SharedImage::~SharedImage() { Release(); }

void SharedImage::Forgo(bool forgo) { Forgone = forgo; }

bool SharedImage::Usable(SDL_Window* window) {
    State& s = *state_;
    if (s.checked == window) return s.usable;
    Release();
    s.checked = window;
    if (Forgone) return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Display* display = info.info.x11.display;
    if (!LocalConnection(display) || !XShmQueryExtension(display)) return false;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, info.info.x11.window, &attributes) || !attributes.visual)
        return false;
    const Visual* v = attributes.visual;
    // Pixels are written as they are, as SDL writes those of its window
    // surfaces: a direct-colour visual shows them through its colour map.
    if (attributes.depth != 24 || (v->c_class != TrueColor && v->c_class != DirectColor) ||
        v->red_mask != 0xFF0000 ||
        v->green_mask != 0xFF00 || v->blue_mask != 0xFF)
        return false;
    XGCValues values{};
    values.graphics_exposures = False;
    values.foreground = 0;  // black
    s.gc = XCreateGC(display, info.info.x11.window, GCGraphicsExposures | GCForeground, &values);
    if (!s.gc) return false;
    s.display = display;
    s.window = info.info.x11.window;
    s.visual = attributes.visual;
    s.usable = true;
    return true;
}

std::uint32_t* SharedImage::Pixels(int width, int height, long& pitch) {
    State& s = *state_;
    if (!s.usable || width <= 0 || height <= 0) return nullptr;
    // The server handles the detachment after the puts before it.
    if (s.image && (s.image->width != width || s.image->height != height)) s.FreeImage();
    if (!s.image && !s.MakeImage(width, height)) {
        s.Free();  // the segments are used up, or the server refuses them
        return nullptr;
    }
    // The server has read the pixels once it has handled the put whose
    // completion was asked for; that event usually came in with the events
    // read since. Otherwise the server is waited for.
    if (s.lastPut && long(LastKnownRequestProcessed(s.display) - s.lastPut) < 0) XSync(s.display, False);
    s.lastPut = 0;
    pitch = s.image->bytes_per_line;
    return reinterpret_cast<std::uint32_t*>(s.image->data);
}

void SharedImage::Send(const SDL_Rect* rects, int count, int x, int y) {
    State& s = *state_;
    if (!s.image || count <= 0) return;
    for (int i = 0; i < count; ++i) {
        const SDL_Rect& r = rects[i];
        const bool last = i == count - 1;
        if (last) s.lastPut = NextRequest(s.display);
        XShmPutImage(s.display, s.window, s.gc, s.image, r.x, r.y, x + r.x, y + r.y, unsigned(r.w),
                     unsigned(r.h), last ? True : False);
    }
    XFlush(s.display);
}

void SharedImage::Black(const SDL_Rect* rects, int count) {
    State& s = *state_;
    if (!s.usable || count <= 0) return;
    XRectangle boxes[4];
    for (int done = 0; done < count;) {
        int n = 0;
        for (; n < 4 && done < count; ++done) {
            const SDL_Rect& r = rects[done];
            if (r.w > 0 && r.h > 0)
                boxes[n++] = XRectangle{short(r.x), short(r.y), static_cast<unsigned short>(r.w),
                                        static_cast<unsigned short>(r.h)};
        }
        if (n) XFillRectangles(s.display, s.window, s.gc, boxes, n);
    }
    XFlush(s.display);
}

void SharedImage::Release() {
    state_->Free();
    state_->checked = nullptr;
}

}  // namespace pf::sdl
