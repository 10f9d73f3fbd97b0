// The resource store, the input script parser and the path services.
#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/core/system/input_script.h"
#include "platform/resources.h"
#include "platform/run.h"
#include "platform/system.h"
#include "platform/testing.h"

using namespace pf;

namespace {

TEST(Resources, NamesIdsAndTypes) {
    // The store hands back the very address it was given, as the LockResource check shows, so the
    // data must last as long as the store may be asked for it.
    static const char a[] = "abc", b[] = "defg";
    AddResource(RT_BITMAP, "BITMAP1", a, 3);
    AddResource(RT_DIALOG, MAKEINTRESOURCE(107), b, 4);
    HRSRC r = FindResource(nullptr, "bitmap1", RT_BITMAP);
    ASSERT_NE(r, nullptr) << "names compare without case";
    EXPECT_EQ(SizeofResource(nullptr, r), 3u);
    EXPECT_EQ(LockResource(LoadResource(nullptr, r)), a);
    EXPECT_NE(FindResource(nullptr, MAKEINTRESOURCE(107), RT_DIALOG), nullptr);
    // A number sign and digits are the text form of an integer id.
    EXPECT_NE(FindResource(nullptr, "#107", RT_DIALOG), nullptr);
    // The type is part of the key, so a known name under another type isn't found.
    EXPECT_EQ(FindResource(nullptr, "BITMAP1", RT_DIALOG), nullptr);
    EXPECT_EQ(FindResource(nullptr, "BITMAP9", RT_BITMAP), nullptr);
    EXPECT_EQ(LoadResource(nullptr, nullptr), nullptr);
    // A handle that was not handed out is answered with size 0 and isn't followed as a pointer.
    EXPECT_EQ(SizeofResource(nullptr, reinterpret_cast<HRSRC>(std::uintptr_t(99))), 0u);
}

TEST(Script, ParsesEventsAndNamesBadLines) {
    std::vector<ScriptEvent> events;
    std::string error;
    // Comments and blank lines give no event, so seven lines make five events.
    ASSERT_TRUE(ParseInputScript("# comment\n0 keydown 0x41\n\n3 mousemove -5 7\n4 close\n"
                                 "5 dlgcommand 1000\n6 activate 0\n",
                                 "s", events, error));
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].a, 0x41);
    EXPECT_EQ(events[1].a, -5);
    EXPECT_EQ(events[1].b, 7);
    EXPECT_EQ(events[2].kind, ScriptEvent::Close);
    EXPECT_TRUE(events[3].NeedsDialog());
    // The second argument of the parser names the script in errors, followed by the line number
    // counted from 1. The last script has a good first line, to show that the count moves on.
    const char* bad[][2] = {{"x keydown 1", "s:1: expected a frame number"},
                            {"1 keydown", "s:1: 'keydown' takes 1 argument(s)"},
                            {"1 keydown 300", "s:1: bad argument"},
                            {"1\n", "s:1: expected an event"},
                            {"1 close\n2 activate 2", "s:2: bad argument"}};
    for (auto& b : bad) {
        events.clear();
        EXPECT_FALSE(ParseInputScript(b[0], "s", events, error)) << b[0];
        // Only the start is compared, so a message may go on with details.
        EXPECT_EQ(error.rfind(b[1], 0), 0u) << error;
    }
}

TEST(Paths, WindowsDirectoryAndModuleName) {
    Options o;
    o.windowsDir = "/srv/some dir/";
    ASSERT_TRUE(Start(o));
    char buffer[64];
    UINT n = GetWindowsDirectory(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "/srv/some dir");
    EXPECT_EQ(n, std::strlen("/srv/some dir"));
    char tiny[4];
    EXPECT_GT(GetWindowsDirectory(tiny, sizeof tiny), sizeof tiny) << "too small: the size needed";
    EXPECT_EQ(tiny[3], '\0');
    char exe[1024];
    EXPECT_GT(GetModuleFileName(nullptr, exe, sizeof exe), 0u);
    EXPECT_EQ(exe[0], '/');
    EXPECT_EQ(PathSeparator(), '/');
}

// The default data folder is the user's own: never one in a shared place. It
// is named after the program (here the test program's file).
TEST(Paths, DefaultDataFolderIsTheUsersOwn) {
    ASSERT_TRUE(Start(Options{}));
    const passwd* user = getpwuid(getuid());
    ASSERT_NE(user, nullptr);
    const std::string name = ProgramName();
    const std::string fromDatabase = std::string(user->pw_dir) + "/.local/share/" + name;
    struct Case {
        const char *xdg, *home;  // null: unset
        std::string folder;
    };
    const Case cases[] = {
        {"/x/data", "/h", "/x/data/" + name},
        {"x/data", "/h", "/h/.local/share/" + name},  // a relative XDG_DATA_HOME is ignored
        {"", "/h", "/h/.local/share/" + name},
        {nullptr, nullptr, fromDatabase},
        {nullptr, "", fromDatabase},
        {nullptr, "h", fromDatabase},
    };
    for (const Case& c : cases) {
        c.xdg ? setenv("XDG_DATA_HOME", c.xdg, 1) : unsetenv("XDG_DATA_HOME");
        c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
        char buffer[256] = "";
        EXPECT_EQ(GetWindowsDirectory(buffer, sizeof buffer), c.folder.size());
        EXPECT_EQ(buffer, c.folder) << (c.xdg ? c.xdg : "(unset)") << ", " << (c.home ? c.home : "(unset)");
    }
}

// Without --windows-dir a program's data folder is its own, named as the
// program is: by its own name, or by the base name of argv[0].
std::string DataFolderSeen;

int RecordDataFolder(HINSTANCE, HINSTANCE, char*, int) {
    char buffer[256];
    GetWindowsDirectory(buffer, sizeof buffer);
    DataFolderSeen = buffer;
    return 0;
}

TEST(Paths, TheDefaultDataFolderIsNamedAfterTheProgram) {
    setenv("XDG_DATA_HOME", "/data home", 1);
    struct Case {
        ProgramInfo program;
        const char* argv0;
        const char* folder;
    } cases[] = {
        {{}, "/opt/games/stars", "/data home/stars"},
        {{.name = "comets"}, "/opt/games/stars", "/data home/comets"},
    };
    for (const Case& c : cases) {
        std::string argv0 = c.argv0, video = "--video=headless";
        char* argv[] = {argv0.data(), video.data(), nullptr};
        DataFolderSeen.clear();
        EXPECT_EQ(RunProgram(2, argv, RecordDataFolder, c.program), 0);
        EXPECT_EQ(DataFolderSeen, c.folder);
    }
}

TEST(Memory, GlobalBlocksAreZeroedAndSized) {
    HGLOBAL h = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, 60);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GlobalSize(h), 60u);
    auto* p = static_cast<unsigned char*>(GlobalLock(h));
    for (int i = 0; i < 60; ++i) EXPECT_EQ(p[i], 0);
    // GlobalFree returns null on success and the handle itself on failure.
    EXPECT_EQ(GlobalFree(h), nullptr);
    MEMORYSTATUS m{};
    GlobalMemoryStatus(&m);
    EXPECT_GT(m.dwTotalPhys, 0u);
    DWORD spc, bps, freeC, total;
    EXPECT_TRUE(GetDiskFreeSpace("/", &spc, &bps, &freeC, &total));
    EXPECT_GT(total, 0u);
}

}  // namespace
