// The platform options as users and screen-saver hosts write them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/run.h"
#include "platform/testing.h"

using namespace pf;

namespace {

struct Parsed {
    bool ok = false, done = false;
    Options options;
    std::string rest, error;
};

Parsed Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "morivel");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    Parsed p;
    p.ok = ParseOptions(int(args.size()), argv.data(), p.options, p.rest, p.error, p.done);
    return p;
}

TEST(Options, WindowIdsInTheFormsHostsPass) {
    struct Case {
        std::vector<std::string> args;
        unsigned long windowId;
        bool root;
        const char* rest;
    } cases[] = {
        // xscreensaver-settings' preview: two words, hexadecimal.
        {{"--root", "--window-id", "0x400EE5"}, 0x400EE5, true, ""},
        {{"--window-id=0x400ee5", "/s"}, 0x400EE5, false, "/s"},
        {{"--window-id=4198117"}, 4198117, false, ""},
        {{"-root", "-window-id", "0x2a00007"}, 0x2a00007, true, ""},
        {{"-window-id=12345", "/s"}, 12345, false, "/s"},
        {{"--window-id", "010"}, 10, false, ""},  // decimal, not octal
        {{"-root"}, 0, true, ""},
        // Single-dash words that are not options are the argument text.
        {{"-C"}, 0, false, "-C"},
        {{"-rooted"}, 0, false, "-rooted"},
        {{"--root", "-P", "99"}, 0, true, "-P 99"},
    };
    for (const Case& c : cases) {
        Parsed p = Parse(c.args);
        std::string shown = testing::PrintToString(c.args);
        ASSERT_TRUE(p.ok) << shown << ": " << p.error;
        EXPECT_EQ(p.options.windowId, c.windowId) << shown;
        EXPECT_EQ(p.options.root, c.root) << shown;
        EXPECT_EQ(p.rest, c.rest) << shown;
    }
}

// The saver's own -fps may come anywhere among the options; it is handed on
// in front of the argument text.
TEST(Options, TheSaversFpsPassesIntoTheArgumentText) {
    struct Case {
        std::vector<std::string> args;
        const char* rest;
    } cases[] = {
        {{"--root", "-fps", "--window-id", "0x400EE5"}, "-fps"},
        {{"-fps", "-root", "/s"}, "-fps /s"},
        {{"--fps", "/c:5"}, "--fps /c:5"},
        {{"/p", "1", "-fps"}, "/p 1 -fps"},
    };
    for (const Case& c : cases) {
        Parsed p = Parse(c.args);
        std::string shown = testing::PrintToString(c.args);
        ASSERT_TRUE(p.ok) << shown << ": " << p.error;
        EXPECT_EQ(p.rest, c.rest) << shown;
    }
    EXPECT_EQ(Parse({"--root", "-fps", "--window-id", "0x400EE5"}).options.windowId, 0x400EE5u);
}

TEST(Options, NumbersAreDecimal) {
    Parsed p = Parse({"--frames=010", "--tick=020", "--tick-start=0010", "--lose-surfaces=07,010"});
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.options.frames, 10);
    EXPECT_EQ(p.options.tickStep, 20u);
    EXPECT_EQ(p.options.tickStart, 10u);
    EXPECT_EQ(p.options.loseSurfacesAfter, (std::vector<long>{7, 10}));
    for (const char* bad : {"--frames=0x10", "--tick=1e3", "--epoch=0x10", "--frames= 5"})
        EXPECT_FALSE(Parse({bad}).ok) << bad;
}

TEST(Options, BadWindowIdsAreRefused) {
    for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
             {"--window-id"}, {"--window-id", "0"}, {"--window-id=0x"}, {"-window-id", "zz"},
             {"--window-id=-5"}, {"--window-id", "0x1ffffffff"}, {"--root=1"}}) {
        Parsed p = Parse(args);
        EXPECT_FALSE(p.ok) << testing::PrintToString(args);
        EXPECT_EQ(p.error.rfind("morivel: ", 0), 0u) << p.error;
    }
}

TEST(Options, ErrorsQuoteAShortPrintableFormOfTheArgument) {
    std::string longValue(300, 'x');
    Parsed p = Parse({"--frames=" + longValue});
    ASSERT_FALSE(p.ok);
    std::string quoted = ("--frames=" + longValue).substr(0, 60);
    EXPECT_NE(p.error.find(quoted), std::string::npos) << p.error;
    EXPECT_EQ(p.error.find(quoted + "x"), std::string::npos) << "more than 60 bytes: " << p.error;
    EXPECT_LT(p.error.size(), 160u) << p.error;

    p = Parse({"--video=a\x1b[2Jb\n\x7f"});
    ASSERT_FALSE(p.ok);
    EXPECT_NE(p.error.find("--video=a\\x1b[2Jb\\x0a\\x7f"), std::string::npos) << p.error;
    for (char c : p.error) EXPECT_FALSE((unsigned char)c < 0x20 || c == 0x7f) << p.error;

    // A cut never splits a UTF-8 character.
    std::string wide;
    for (int i = 0; i < 30; ++i) wide += "\xe3\x81\x82";  // three bytes each
    p = Parse({"--bogus=" + wide});
    ASSERT_FALSE(p.ok);
    EXPECT_NE(p.error.find("--bogus=" + wide.substr(0, 51)), std::string::npos) << p.error;
    EXPECT_EQ(p.error.find("--bogus=" + wide.substr(0, 52)), std::string::npos) << p.error;
}

}  // namespace
