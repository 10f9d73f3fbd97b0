// The library as a package: installed into a scratch prefix, its headers,
// libraries, CMake package and el.pc are what a game builds with, and the
// example game and the guide's minimal game, built from the installed copies
// against that prefix only, run headless.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/png_file.h"
#include "tests/support/shell.h"
#include "tests/support/sound_capture.h"

namespace fs = std::filesystem;

namespace {

void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// What the compiler and linker of a program against the package are given
// besides it: the sanitizers of this build, so that an instrumented library
// runs under an instrumented program.
const std::string Sanitize = MORIVEL_SANITIZE_FLAGS;

class Package : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::weakly_canonical(fs::temp_directory_path()) / ("el-package-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        prefix_ = root_ / "prefix";
        Outcome install = Shell(MORIVEL_CMAKE " --install " MORIVEL_BUILD_DIR " --prefix " + prefix_.string());
        ASSERT_EQ(install.status, 0) << install.output;
    }
    void TearDown() override { fs::remove_all(root_); }

    // Configures and builds a CMake project against the prefix alone.
    Outcome BuildProject(const fs::path& source, const fs::path& build) {
        return Shell(MORIVEL_CMAKE " -S " + source.string() + " -B " + build.string() +
                     " -DCMAKE_PREFIX_PATH=" + prefix_.string() + " -DCMAKE_CXX_COMPILER=" MORIVEL_CXX
                     " '-DCMAKE_CXX_FLAGS=" + Sanitize + "' '-DCMAKE_EXE_LINKER_FLAGS=" + Sanitize +
                     "' && " MORIVEL_CMAKE " --build " + build.string());
    }

    // The files a compilation read, from its dependency file, that lie neither
    // in the prefix nor in the system's folders nor in allowed.
    std::vector<std::string> ReadOutside(const fs::path& depfile, const fs::path& allowed) {
        std::vector<std::string> outside;
        std::string text = std::regex_replace(Read(depfile), std::regex("\\\\\n"), " ");
        std::istringstream words(text.substr(text.find(':') + 1));
        for (std::string word; words >> word;) {
            const std::string path = fs::weakly_canonical(word).string();
            if (path.rfind(prefix_.string(), 0) != 0 && path.rfind(allowed.string(), 0) != 0 &&
                path.rfind("/usr/", 0) != 0)
                outside.push_back(path);
        }
        return outside;
    }

    fs::path root_, prefix_;
};

TEST_F(Package, LibrariesHeadersAndPackageFiles) {
    const fs::path lib = prefix_ / MORIVEL_LIBDIR;
    ASSERT_TRUE(fs::is_regular_file(lib / "libel.so.1.0.0"));
    EXPECT_EQ(fs::read_symlink(lib / "libel.so.1"), "libel.so.1.0.0");
    EXPECT_EQ(fs::read_symlink(lib / "libel.so"), "libel.so.1");
    EXPECT_TRUE(fs::is_regular_file(lib / "libel.a"));
    Outcome soname = Shell("objdump -p " + (lib / "libel.so.1.0.0").string() + " | grep SONAME");
    EXPECT_NE(soname.output.find("libel.so.1\n"), std::string::npos) << soname.output;
    for (const char* file : {"elConfig.cmake", "elConfigVersion.cmake", "elTargets.cmake"})
        EXPECT_TRUE(fs::is_regular_file(lib / "cmake/el" / file)) << file;
    const std::string pkgConfig = "PKG_CONFIG_PATH=" + (lib / "pkgconfig").string() + " pkg-config ";
    EXPECT_EQ(Shell(pkgConfig + "--modversion el").output, "1.0.0\n");
    Outcome pc = Shell(pkgConfig + "--cflags --libs el");
    EXPECT_EQ(pc.status, 0) << pc.output;
    std::smatch includeDir;
    ASSERT_TRUE(std::regex_search(pc.output, includeDir, std::regex("-I(\\S+)"))) << pc.output;
    EXPECT_EQ(fs::weakly_canonical(includeDir[1].str()), prefix_ / "include") << "el.pc finds its prefix";
    EXPECT_NE(pc.output.find("-fexec-charset=CP932"), std::string::npos) << pc.output;
    for (const char* file : {"propfont.bmp", "sample.wav", "sample.mid"})
        EXPECT_TRUE(fs::is_regular_file(prefix_ / "share/el" / file)) << file;
    // The modules the platform loads, where libel.so's run path names them.
    for (const char* name : {"sdl", "pango", "fluidsynth", "png"})
        EXPECT_TRUE(fs::is_regular_file(lib / "el" / (std::string("morivel-") + name + ".so"))) << name;
    Outcome runPath = Shell("objdump -p " + (lib / "libel.so.1.0.0").string() + " | grep RUNPATH");
    EXPECT_NE(runPath.output.find("$ORIGIN/el\n"), std::string::npos) << runPath.output;

    // The umbrella compiles on its own from the prefix, reads no header of the
    // source tree, and every installed header is one it reads (the SDK switch
    // only when built for Windows): nothing else is installed.
    const fs::path include = prefix_ / "include";
    Write(root_ / "umbrella.cpp", "#include <el/el.h>\n");
    Outcome compile = Shell(MORIVEL_CXX " -std=c++20 -finput-charset=UTF-8 -fexec-charset=CP932 -I" +
                            include.string() + " -MD -MF " + (root_ / "umbrella.d").string() + " -c " +
                            (root_ / "umbrella.cpp").string() + " -o " + (root_ / "umbrella.o").string());
    ASSERT_EQ(compile.status, 0) << compile.output;
    EXPECT_EQ(ReadOutside(root_ / "umbrella.d", root_), std::vector<std::string>{});
    const std::string read = Read(root_ / "umbrella.d");
    std::vector<std::string> unread;
    for (const auto& entry : fs::recursive_directory_iterator(include)) {
        const std::string name = fs::relative(entry.path(), include).string();
        if (entry.is_regular_file() && name != "el/platform/sdk.h" && read.find(name) == std::string::npos)
            unread.push_back(name);
    }
    EXPECT_EQ(unread, std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(include / "el/platform/testing.h"));
    EXPECT_FALSE(fs::exists(include / "el/platform/core"));
    EXPECT_FALSE(fs::exists(include / "el/draw/soft_blit_kernels.h"));
}

// The example game from the installed copy of its sources: two headless runs
// alike but for one typed letter. In the run that types it the letter is gone
// from its lane and the score line has changed, and the hit sound (the 441 Hz
// sample) is the only difference in the sound, over the MIDI music of both.
TEST_F(Package, ExampleGameTypedLetterDisappearsWithItsSound) {
    const fs::path source = prefix_ / "share/doc/el/examples/typing", build = root_ / "typing";
    Outcome built = BuildProject(source, build);
    ASSERT_EQ(built.status, 0) << built.output;
    EXPECT_EQ(ReadOutside(build / "CMakeFiles/typing.dir/typing.cpp.o.d", source), std::vector<std::string>{});

    auto run = [&](const std::string& name, int frames, const std::string& script) {
        fs::create_directories(root_ / name);
        std::string input;
        if (!script.empty()) {
            Write(root_ / (name + ".txt"), script);
            input = " --input=" + (root_ / (name + ".txt")).string();
        }
        return Shell("cd " + build.string() + " && ./typing --video=headless --tick=20 --epoch=1000 --frames=" +
                     std::to_string(frames) + " --record=" + (root_ / name).string() + " --audio=capture:" +
                     (root_ / name).string() + ".wav" + input);
    };
    // The first letter, and the frame to type it in: a second after it appeared.
    constexpr int frames = 150;
    Outcome first = run("plain", frames, "");
    ASSERT_EQ(first.status, 0) << first.output;
    std::smatch spawn;
    ASSERT_TRUE(std::regex_search(first.output, spawn, std::regex("spawn (\\d+) ([A-Z]) (\\d)\n")))
        << first.output;
    const int typed = std::stoi(spawn[1]) + 50, lane = std::stoi(spawn[3]);
    ASSERT_LE(typed + 40, frames);
    char script[64];
    std::snprintf(script, sizeof script, "%d keydown %d\n%d keyup %d\n", typed, spawn[2].str()[0], typed + 2,
                  spawn[2].str()[0]);
    Outcome hit = run("typed", frames, script);
    ASSERT_EQ(hit.status, 0) << hit.output;
    EXPECT_NE(hit.output.find("hit " + std::to_string(typed + 1) + " " + spawn[2].str() + " " +
                              std::to_string(lane) + " 10\n"),
              std::string::npos)
        << hit.output;

    auto frame = [&](const std::string& name, int n) {
        char file[16];
        std::snprintf(file, sizeof file, "%06d.png", n);
        RgbImage f;
        EXPECT_TRUE(ReadPng(root_ / name / file, f)) << name << " " << file;
        return f;
    };
    EXPECT_EQ(frame("plain", typed).rgb, frame("typed", typed).rgb) << "alike until the letter is typed";
    // Once the typed drop has faded, the frames differ only in its lane above
    // the ground (where the plain run still has the drop) and in the score
    // line below it.
    const RgbImage plain = frame("plain", typed + 20), typedFrame = frame("typed", typed + 20);
    ASSERT_EQ(plain.width, 640);
    ASSERT_EQ(typedFrame.width, 640);
    int goneFromLane = 0, scoreChanged = 0, elsewhere = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const std::size_t i = (std::size_t(y) * 640 + x) * 3;
            const unsigned char *p = &plain.rgb[i], *t = &typedFrame.rgb[i];
            if (p[0] == t[0] && p[1] == t[1] && p[2] == t[2]) continue;
            const bool inLane = x >= lane * 64 && x < lane * 64 + 64 && y < 400;
            if (inLane && t[0] + t[1] + t[2] == 0) ++goneFromLane;
            else if (y >= 416) ++scoreChanged;
            else ++elsewhere;
        }
    EXPECT_GT(goneFromLane, 1500) << "the drop (48 x 48) is missing from lane " << lane;
    EXPECT_GT(scoreChanged, 50) << "SCORE 0 became SCORE 10";
    EXPECT_EQ(elsewhere, 0);

    soundtest::Capture a, b;
    ASSERT_TRUE(soundtest::ReadCapture((root_ / "plain.wav").string(), a));
    ASSERT_TRUE(soundtest::ReadCapture((root_ / "typed.wav").string(), b));
    ASSERT_EQ(a.samples.size(), b.samples.size());
    std::size_t start = 0;
    while (start < a.samples.size() && a.samples[start] == b.samples[start]) ++start;
    start /= 2;
    const std::size_t atKey = std::size_t(typed) * a.rate / 50;  // 20 ms a frame
    EXPECT_GE(start + a.rate / 50, atKey);
    EXPECT_LE(start, atKey + a.rate / 50);
    EXPECT_GT(soundtest::Level(a, 0, 0, start), 0.01) << "the music plays";
    soundtest::Capture difference = a;
    for (std::size_t i = 0; i < a.samples.size(); ++i) difference.samples[i] = std::int16_t(b.samples[i] - a.samples[i]);
    const std::size_t end = start + a.At(0.45);
    EXPECT_NEAR(soundtest::Pitch(difference, 0, start, end), 441, 3);
    EXPECT_GT(soundtest::Level(difference, 1, start, end), 0.1);
    EXPECT_EQ(soundtest::Peak(difference, 0, start + a.At(0.55), a.Frames()), 0) << "the sound has ended";
}

// The guide's minimal game, taken from the installed guide, builds with
// pkg-config against the shared library and with CMake against the static
// one, with its texts in Shift-JIS; both run headless and draw the same.
TEST_F(Package, GuideMinimalGameBuildsBothWays) {
    std::smatch code;
    const std::string guide = Read(prefix_ / "share/doc/el/library.md");
    ASSERT_TRUE(std::regex_search(guide, code, std::regex("## A minimal game[^`]*```cpp\n([^`]*)```")));
    const fs::path dir = root_ / "hello";
    fs::create_directories(dir);
    Write(dir / "hello.cpp", code[1].str());
    // "あ" in UTF-8: three bytes in the file, two in Shift-JIS.
    Write(dir / "code_page.cpp", "static_assert(sizeof(\"\xE3\x81\x82\") == 3, \"texts are Shift-JIS\");\n");
    Write(dir / "CMakeLists.txt",
          "cmake_minimum_required(VERSION 3.25)\nproject(hello LANGUAGES CXX)\n"
          "find_package(el 1.0 REQUIRED)\nadd_executable(hello hello.cpp code_page.cpp)\n"
          "target_link_libraries(hello PRIVATE el::el_static)\n");
    Outcome cmake = BuildProject(dir, dir / "static");
    ASSERT_EQ(cmake.status, 0) << cmake.output;
    EXPECT_EQ(Shell("ldd " + (dir / "static/hello").string() + " | grep libel").output, "") << "linked statically";

    const std::string lib = (prefix_ / MORIVEL_LIBDIR).string();
    Outcome shared = Shell("cd " + dir.string() + " && " MORIVEL_CXX " -std=c++20 " + Sanitize +
                           " hello.cpp code_page.cpp $(PKG_CONFIG_PATH=" + lib +
                           "/pkgconfig pkg-config --cflags --libs el) -Wl,-rpath," + lib + " -o hello");
    ASSERT_EQ(shared.status, 0) << shared.output;

    for (const char* program : {"static/hello", "hello"}) {
        const fs::path frames = dir / (std::string(program) + "-frames");
        Outcome ran = Shell((dir / program).string() + " --video=headless --tick=20 --frames=30 --record=" +
                            frames.string());
        ASSERT_EQ(ran.status, 0) << program << ": " << ran.output;
        EXPECT_EQ(ran.output, "") << program << ": the modules (text, PNG files) are found in the package";
        RgbImage last;
        ASSERT_TRUE(ReadPng(frames / "000030.png", last)) << program;
        int white = 0, navy = 0;
        for (std::size_t i = 0; i + 2 < last.rgb.size(); i += 3) {
            white += last.rgb[i] == 255 && last.rgb[i + 1] == 255 && last.rgb[i + 2] == 255;
            navy += last.rgb[i] == 0 && last.rgb[i + 1] == 0 && last.rgb[i + 2] > 100;
        }
        EXPECT_GT(white, 1000) << program << ": the square";
        EXPECT_GT(navy, 100) << program << ": the text's background";
    }
    RgbImage a, b;
    ASSERT_TRUE(ReadPng(dir / "static/hello-frames/000030.png", a));
    ASSERT_TRUE(ReadPng(dir / "hello-frames/000030.png", b));
    EXPECT_EQ(a.rgb, b.rgb);
}

}  // namespace
