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

Parsed Parse(std::vector<std::string> args, const ProgramInfo& program = {},
             const char* argv0 = "morivel") {
    args.insert(args.begin(), argv0);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    Parsed p;
    p.ok = ParseOptions(int(args.size()), argv.data(), p.options, p.rest, p.error, p.done, program);
    return p;
}

// What --help or --version prints.
std::string Printed(const std::string& option, const ProgramInfo& program, const char* argv0) {
    testing::internal::CaptureStdout();
    Parsed p = Parse({option}, program, argv0);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(p.ok && p.done) << option;
    return out;
}

// A program's own options: -fps as a screen-saver's, --level with a value;
// and its line for a platform option.
constexpr ProgramOption OwnOptions[] = {
    {"fps", nullptr, true},
    {"level", "--level=N                start at level N", false},
    {"windows-dir", "--windows-dir=DIR        the folder of the high scores", false},
    {nullptr, nullptr, false},
};

TEST(Options, WindowIdsInTheFormsHostsPass) {
    // Options take one or two dashes, and the id is either the next word or follows an equals
    // sign. 0x400EE5 and 4198117 are the same id in two notations. Option names match as whole
    // words, so -rooted is argument text, and the words of that text are joined by single spaces.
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

// A program's own options may come anywhere among the platform's; they are
// handed on in front of the argument text. Only those it names pass, and
// one-dash forms only where it allows them.
TEST(Options, TheProgramsOwnOptionsPassIntoTheArgumentText) {
    const ProgramInfo program{.options = OwnOptions};
    struct Case {
        std::vector<std::string> args;
        const char* rest;
    } cases[] = {
        {{"--root", "-fps", "--window-id", "0x400EE5"}, "-fps"},
        {{"-fps", "-root", "/s"}, "-fps /s"},
        {{"--fps", "/c:5"}, "--fps /c:5"},
        {{"/p", "1", "-fps"}, "/p 1 -fps"},
        {{"--level=3", "--tick=20", "--fps"}, "--level=3 --fps"},
        {{"-level=3"}, "-level=3"},  // no option with one dash: the argument text begins
    };
    for (const Case& c : cases) {
        Parsed p = Parse(c.args, program);
        std::string shown = testing::PrintToString(c.args);
        ASSERT_TRUE(p.ok) << shown << ": " << p.error;
        EXPECT_EQ(p.rest, c.rest) << shown;
    }
    EXPECT_EQ(Parse({"--root", "-fps", "--window-id", "0x400EE5"}, program).options.windowId,
              0x400EE5u);
    // The line for a platform option makes it no option of the program's.
    Parsed dir = Parse({"--windows-dir=/x", "/s"}, program);
    EXPECT_EQ(dir.options.windowsDir, "/x");
    EXPECT_EQ(dir.rest, "/s");
    // A program without options of its own has none.
    EXPECT_FALSE(Parse({"--fps"}).ok);
}

// --help, --version and the errors speak of the program by its own name
// (argv[0]'s base name unless it gives one), with its usage and its lines.
TEST(Options, HelpVersionAndErrorsAreTheProgramsOwn) {
    const ProgramInfo named{.name = "typing", .version = "2.1", .options = OwnOptions};
    const std::string help = Printed("--help", named, "/opt/x/whatever");
    EXPECT_EQ(help.rfind("usage: typing [options] [arguments]\noptions:\n"
                         "  --level=N                start at level N\n  --video=",
                         0),
              0u)
        << help;
    EXPECT_NE(help.find("\n  --windows-dir=DIR        the folder of the high scores\n"),
              std::string::npos)
        << help;
    EXPECT_NE(help.find("\n  --frames=N "), std::string::npos) << help;
    for (const char* foreign : {"morivel", "MORIVEL", "saver", "About", "fps"})
        EXPECT_EQ(help.find(foreign), std::string::npos) << foreign << " in\n" << help;
    EXPECT_EQ(Printed("--version", named, "x"), "typing 2.1\n");
    EXPECT_EQ(Parse({"--bogus"}, named).error, "typing: --bogus: unknown option (see --help)");

    const ProgramInfo anonymous{.usage = "usage: game LEVEL\n  plays LEVEL\n"};
    EXPECT_EQ(Printed("-h", anonymous, "/opt/games/game")
                  .rfind("usage: game LEVEL\n  plays LEVEL\noptions:\n", 0),
              0u);
    EXPECT_EQ(Printed("--version", anonymous, "/opt/games/game"), "game\n");
    EXPECT_EQ(
        Parse({"--frames=0"}, anonymous, "/opt/games/game").error.rfind("game: --frames=0: ", 0),
        0u);
}

TEST(Options, NumbersAreDecimal) {
    // Leading zeros don't select octal: 010 is 10 and not 8, in the items of a list too.
    Parsed p = Parse({"--frames=010", "--tick=020", "--tick-start=0010", "--lose-surfaces=07,010"});
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.options.frames, 10);
    EXPECT_EQ(p.options.tickStep, 20u);
    EXPECT_EQ(p.options.tickStart, 10u);
    EXPECT_EQ(p.options.loseSurfacesAfter, (std::vector<long>{7, 10}));
    // Hexadecimal, exponents and a leading space are refused rather than read up to the first odd
    // character.
    for (const char* bad : {"--frames=0x10", "--tick=1e3", "--epoch=0x10", "--frames= 5"})
        EXPECT_FALSE(Parse({bad}).ok) << bad;
}

TEST(Options, BadWindowIdsAreRefused) {
    // The ids are missing, zero, a prefix without digits, not a number, negative, or wider than 32
    // bits. The last case gives a value to an option that takes none.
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
    // The limit counts the option name: --frames= is 9 bytes, so 51 of the 300 letters remain.
    std::string quoted = ("--frames=" + longValue).substr(0, 60);
    EXPECT_NE(p.error.find(quoted), std::string::npos) << p.error;
    EXPECT_EQ(p.error.find(quoted + "x"), std::string::npos) << "more than 60 bytes: " << p.error;
    EXPECT_LT(p.error.size(), 160u) << p.error;

    p = Parse({"--video=a\x1b[2Jb\n\x7f"});
    ASSERT_FALSE(p.ok);
    // Control bytes appear as visible escapes, so a quoted argument can't clear the terminal or
    // break the line.
    EXPECT_NE(p.error.find("--video=a\\x1b[2Jb\\x0a\\x7f"), std::string::npos) << p.error;
    // Where char is signed, UTF-8 bytes would be negative and look like control characters without
    // the cast.
    for (char c : p.error) EXPECT_FALSE((unsigned char)c < 0x20 || c == 0x7f) << p.error;

    // A cut never splits a UTF-8 character.
    std::string wide;
    for (int i = 0; i < 30; ++i) wide += "\xe3\x81\x82";  // three bytes each
    p = Parse({"--bogus=" + wide});
    ASSERT_FALSE(p.ok);
    // --bogus= takes 8 of the 60 bytes and leaves 52. Seventeen characters fill 51 and an
    // eighteenth would need 54, so the quote ends at 59 bytes.
    EXPECT_NE(p.error.find("--bogus=" + wide.substr(0, 51)), std::string::npos) << p.error;
    EXPECT_EQ(p.error.find("--bogus=" + wide.substr(0, 52)), std::string::npos) << p.error;
}

}  // namespace
