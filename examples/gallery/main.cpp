// morivel-gallery: every page for a few seconds, full screen, then the end.
// Escape ends it, Space or the right arrow goes on to the next page. The
// argument text may name the pages to show (all when empty), or "list" them.
// As each page ends, "page NAME FIRST LAST" (its first and last presented
// frame) goes to standard output, for picking frames out of a recording.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "el/draw/elDraw.h"
#include "el/system/clock.h"
#include "gallery.h"
#include "host/host_state.h"
#include "host/quit.h"
#include "host/window_proc.h"
#include "platform/run.h"
#include "platform/window.h"
#include "resources/resources.h"

namespace gallery {
namespace {

constexpr float PageSeconds = 2.5f;

std::vector<Page>& Table() {
    static std::vector<Page> pages;
    return pages;
}

struct Run {
    std::vector<const Page*> pages;
    std::size_t current = 0;
    float time = 0;
    long frame = 0;       // frames presented so far
    long firstFrame = 1;  // of the current page
    bool next = false;    // asked for by a key
} Show;

void Begin(std::size_t page) {
    Show.current = page;
    Show.time = 0;
    Show.firstFrame = Show.frame + 1;
    elDraw::SetClip(0, 0, 640, 480);
    elDraw::ClearScreen();
    if (Show.pages[page]->Start) Show.pages[page]->Start();
}

void EndPage() {
    std::printf("page %s %ld %ld\n", Show.pages[Show.current]->Name, Show.firstFrame, Show.frame);
    std::fflush(stdout);
}

void Frame() {
    elSystem::UpdateFrameDelta();
    if (Show.time >= PageSeconds || Show.next) {
        Show.next = false;
        EndPage();
        if (Show.current + 1 == Show.pages.size()) {
            elSystem::Quit();
            return;
        }
        Begin(Show.current + 1);
    }
    Show.pages[Show.current]->Draw(Show.time);
    elDraw::Flip();
    ++Show.frame;
    Show.time += elSystem::FrameDelta;
}

// The keys of the gallery; everything else as the library's programs have it.
LRESULT CALLBACK GalleryProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN && wParam == VK_ESCAPE) elSystem::Quit();
    if (message == WM_KEYDOWN && (wParam == VK_SPACE || wParam == VK_RIGHT)) Show.next = true;
    return WindowProc(window, message, wParam, lParam);
}

// The pages named in the argument text, or all of them.
bool ChoosePages(const char* text) {
    std::vector<std::string> names;
    for (const char* p = text; *p;) {
        const char* end = p + std::strcspn(p, " ");
        if (end > p) names.emplace_back(p, end);
        p = *end ? end + 1 : end;
    }
    std::vector<Page>& pages = Table();
    std::stable_sort(pages.begin(), pages.end(), [](const Page& a, const Page& b) { return a.Order < b.Order; });
    if (names.size() == 1 && names[0] == "list") {
        for (const Page& p : pages) std::printf("%-22s %s\n", p.Name, p.Shows);
        return false;
    }
    for (const Page& p : pages)
        if (names.empty() || std::find(names.begin(), names.end(), p.Name) != names.end())
            Show.pages.push_back(&p);
    if (Show.pages.empty()) std::fprintf(stderr, "morivel-gallery: no such page (try \"list\")\n");
    return !Show.pages.empty();
}

int GalleryMain(HINSTANCE instance, HINSTANCE, char* commandLine, int showCommand) {
    if (!ChoosePages(commandLine ? commandLine : "")) return 0;
    elSystem::StampStartTicks();
    WNDCLASS wc{};
    wc.lpfnWndProc = GalleryProc;
    wc.hInstance = instance;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = "GALLERY";
    RegisterClass(&wc);
    HWND window = CreateWindowEx(0, "GALLERY", "MORIVEL gallery", WS_POPUP | WS_SYSMENU, 0, 0,
                                 GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                                 nullptr, nullptr, instance, nullptr);
    if (!window) return 1;
    Host.MainWindow = window;
    Host.Instance = instance;
    ShowWindow(window, showCommand);
    UpdateWindow(window);
    elSystem::SeedRandom(1);
    elDraw::Screen(640, 480, 2);  // without a sound device the display is still ready
    if (elDraw::Display.Back) {
        MakePictures();
        elSystem::ResetFrameClock();
        Begin(0);
    } else {
        elSystem::Quit();
    }
    for (;;) {
        MSG msg;
        if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) break;
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        } else if (Host.ExitState == 0) {
            Frame();
        } else {
            WaitMessage();
        }
    }
    return 0;
}

}  // namespace

bool AddPage(const Page& page) {
    Table().push_back(page);
    return true;
}

}  // namespace gallery

int main(int argc, char** argv) {
    RegisterResources();
    return pf::RunProgram(argc, argv, gallery::GalleryMain);
}
