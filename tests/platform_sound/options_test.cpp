// The sound options, and a capture of a whole run of the program.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/run.h"
#include "platform/testing.h"
#include "tests/support/sound_capture.h"

namespace {

// The program name fills argv[0], ahead of the options. The pointers are taken after that insert,
// because it can move the strings, and they stay valid for the call since args is this function's
// own copy.
bool Parse(std::vector<std::string> args, pf::Options& o, std::string& error) {
    args.insert(args.begin(), "morivel");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    std::string rest;
    bool done = false;
    return pf::ParseOptions(int(argv.size()), argv.data(), o, rest, error, done);
}

TEST(SoundOptions, CaptureNoneAndSoundfont) {
    pf::Options o;
    std::string error;
    EXPECT_EQ(o.soundfont, "/usr/share/sounds/sf2/default-GM.sf2");
    ASSERT_TRUE(Parse({"--audio=capture:/x/a b.wav", "--soundfont=/x/gm.sf2"}, o, error));
    EXPECT_EQ(o.audioCapture, "/x/a b.wav");
    EXPECT_FALSE(o.audioNone);
    EXPECT_EQ(o.soundfont, "/x/gm.sf2");
    for (const char* bad : {"--audio=capture:", "--audio=loud", "--soundfont="}) {
        pf::Options p;
        EXPECT_FALSE(Parse({bad}, p, error)) << bad;
        EXPECT_NE(error.find(bad), std::string::npos);
    }
}

// The saver makes no sound: its capture is silence as long as the virtual clock ran.
TEST(SoundCapture, FollowsTheVirtualClock) {
    std::string path = testing::TempDir() + "run.wav";
    std::string command = std::string(MORIVEL_EXE) +
                          " --video=headless --tick=20 --frames=50 --windows-dir=/nonexistent"
                          " --audio=capture:" + path + " /s";
    ASSERT_EQ(std::system(command.c_str()), 0);
    soundtest::Capture c;
    ASSERT_TRUE(soundtest::ReadCapture(path, c));
    std::remove(path.c_str());
    EXPECT_EQ(c.rate, 44100);
    EXPECT_EQ(c.Frames(), 44100u);  // 50 frames of 20 ms
    EXPECT_EQ(soundtest::Peak(c, 0, 0, c.Frames()), 0);
}

}  // namespace
