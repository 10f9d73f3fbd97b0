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

#include "el/el.h"
#include "gallery.h"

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

// The gallery's one scene: the first frame makes the pictures, every frame
// draws the current page and presents it.
void Frame(int) {
    if (Host.SceneChanged) {
        elSystem::SeedRandom(1);
        MakePictures();
        Begin(0);
    }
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
    if (!elSystem::StartProgram(instance, commandLine, showCommand,
                                {.Title = "MORIVEL gallery", .Scene = Frame, .WindowProcedure = GalleryProc}))
        return 1;
    return elSystem::RunMessageLoop();
}

}  // namespace

bool AddPage(const Page& page) {
    Table().push_back(page);
    return true;
}

}  // namespace gallery

int main(int argc, char** argv) {
    return pf::RunProgram(
        argc, argv, gallery::GalleryMain,
        {.name = "morivel-gallery",
         .version = MORIVEL_VERSION_TEXT,
         .usage = "usage: morivel-gallery [options] [list | PAGE...]\n"
                  "  shows the library's effects, each page for 2.5 s (Escape ends, Space skips);\n"
                  "  list names the pages, PAGE... shows only those\n"});
}
