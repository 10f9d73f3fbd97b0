// The library as a package: installed into a scratch prefix, its headers,
// libraries, CMake package and el.pc are what a game builds with, and the
// example game and the guide's minimal game, built from the installed copies
// against that prefix only, run headless and on the desktop, also copied
// elsewhere.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "el/el.h"
#include "tests/desktop/x_session.h"
#include "tests/package/japanese_line.h"
#include "tests/support/png_file.h"
#include "tests/support/shell.h"
#include "tests/support/sound_capture.h"

namespace fs = std::filesystem;

namespace {

void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// The number of bright pixels in a recorded frame (0 when it cannot be read).
int BrightPixels(const fs::path& png) {
    RgbImage image;
    if (!ReadPng(png.string(), image)) return 0;
    int bright = 0;
    for (std::size_t i = 0; i + 2 < image.rgb.size(); i += 3)
        bright += image.rgb[i] > 128 && image.rgb[i + 1] > 128 && image.rgb[i + 2] > 128;
    return bright;
}

// The first C++ block of the guide's section that begins with heading, as it
// is printed; empty when there is none.
std::string GuideCode(const std::string& guide, const std::string& heading) {
    const std::size_t section = guide.find("\n" + heading + "\n");
    if (section == std::string::npos) return "";
    const std::size_t next = guide.find("\n## ", section + 1);
    const std::size_t start = guide.find("\n```cpp\n", section);
    if (start == std::string::npos || start > next) return "";
    const std::size_t end = guide.find("\n```\n", start + 8);
    return end == std::string::npos ? "" : guide.substr(start + 8, end + 1 - (start + 8));
}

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
    EXPECT_EQ(pc.output.find("charset"), std::string::npos)
        << "no code page for the whole game: " << pc.output;
    EXPECT_EQ(Shell(pkgConfig + "--variable=shift_jis_cflags el").output,
              "-finput-charset=UTF-8 -fexec-charset=CP932\n");
    for (const char* file : {"propfont.bmp", "sample.wav", "sample.mid"})
        EXPECT_TRUE(fs::is_regular_file(prefix_ / "share/el" / file)) << file;
    // The modules the platform loads, where libel.so's run path names them.
    for (const char* name : {"sdl", "pango", "fluidsynth", "png"})
        EXPECT_TRUE(fs::is_regular_file(lib / "el" / (std::string("el-") + name + ".so"))) << name;
    Outcome runPath = Shell("objdump -p " + (lib / "libel.so.1.0.0").string() + " | grep RUNPATH");
    EXPECT_NE(runPath.output.find("$ORIGIN/el\n"), std::string::npos) << runPath.output;

    // The umbrella compiles on its own from the prefix, with no option but
    // the include path, reads no header of the source tree, and every
    // installed header is one it reads (the SDK switch only when built for
    // Windows): nothing else is installed.
    const fs::path include = prefix_ / "include";
    Write(root_ / "umbrella.cpp", "#include <el/el.h>\n");
    Outcome compile =
        Shell(MORIVEL_CXX " -std=c++20 -Wall -Wextra -Werror -I" + include.string() + " -MD -MF " +
              (root_ / "umbrella.d").string() + " -c " + (root_ / "umbrella.cpp").string() +
              " -o " + (root_ / "umbrella.o").string());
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
    // No header holds a text outside ASCII but in comments: its bytes would
    // depend on how the game compiles.
    for (const auto& entry : fs::recursive_directory_iterator(include)) {
        if (!entry.is_regular_file()) continue;
        std::string code = std::regex_replace(
            Read(entry.path()), std::regex("//[^\n]*|/\\*[^*]*\\*+([^/*][^*]*\\*+)*/"), "");
        EXPECT_TRUE(
            std::all_of(code.begin(), code.end(), [](char c) { return (unsigned char)c < 0x80; }))
            << entry.path() << " holds a text outside ASCII";
    }
}

// The reference is built from the installed headers with every public name
// documented: the build's run passes, and the same run over a copy of the
// headers with one name left undocumented fails and names it.
TEST_F(Package, ReferenceDocumentsEveryPublicName) {
    if (std::string(MORIVEL_DOXYGEN).find("NOTFOUND") != std::string::npos)
        GTEST_SKIP() << "needs doxygen";
    auto run = [&](const fs::path& include, const fs::path& out) {
        Write(root_ / "Doxyfile", Read(MORIVEL_DOXYFILE) + "INPUT = " + (include / "el").string() +
                                      "\nSTRIP_FROM_PATH = " + include.string() +
                                      "\nOUTPUT_DIRECTORY = " + out.string() + "\n");
        return Shell(MORIVEL_DOXYGEN " " + (root_ / "Doxyfile").string());
    };
    const fs::path include = prefix_ / "include";
    Outcome documented = run(include, root_ / "reference");
    EXPECT_EQ(documented.status, 0) << documented.output;
    EXPECT_EQ(documented.output, "");
    EXPECT_TRUE(fs::is_regular_file(root_ / "reference/html/index.html"));
    EXPECT_NE(Read(root_ / "reference/html/namespaceelSystem.html").find("StartProgram"),
              std::string::npos);

    const fs::path copy = root_ / "undocumented";
    fs::copy(include, copy, fs::copy_options::recursive);
    std::ofstream(copy / "el/app/quit.h", std::ios::app)
        << "namespace elSystem {\nint LeftUndocumented();\n}\n";
    Outcome undocumented = run(copy, root_ / "undocumented-reference");
    EXPECT_NE(undocumented.status, 0);
    EXPECT_NE(undocumented.output.find("LeftUndocumented"), std::string::npos)
        << undocumented.output;
}

// The reference: the same line drawn by the library's own build, whose plain
// literals are Shift-JIS, in this process (headless, two frames recorded).
const char* ReferenceLine = nullptr;

int WINAPI ReferenceMain(HINSTANCE instance, HINSTANCE, char* commandLine, int showCommand) {
    if (!elSystem::StartProgram(
            instance, commandLine, showCommand,
            {.Title = "reference", .Scene = [](int) { DrawJapaneseLine(ReferenceLine); }}))
        return 1;
    return elSystem::RunMessageLoop();
}

// A game may use the standard library freely: nothing of the package changes
// how it compiles. Its Japanese line, made Shift-JIS by elSystem::Sjis or by
// el_shift_jis on one file, is drawn as the library itself draws it, built
// with CMake against the shared and the static library and with pkg-config.
TEST_F(Package, StandardHeadersAndJapaneseTextInEveryBuild) {
    // One text in both forms: UTF-8 for the game's sources, and this file's own
    // plain literal (Shift-JIS in the library's build).
    const std::string line = Utf8(u8"日本語の行、ｶﾀｶﾅと①～ ABC");
    ReferenceLine = "日本語の行、ｶﾀｶﾅと①～ ABC";
    ASSERT_EQ(pf::SjisToUtf8(ReferenceLine), line);

    // The game's part with the standard headers is compiled once for the
    // CMake builds; its line comes from a small file of its own.
    const fs::path dir = root_ / "japanese";
    fs::create_directories(dir);
    fs::copy_file(MORIVEL_SOURCE_DIR "/tests/package/japanese_line.h", dir / "japanese_line.h");
    Write(
        dir / "japanese.cpp",
        "#include <chrono>\n#include <filesystem>\n#include <iostream>\n#include <regex>\n#include "
        "<thread>\n\n"
        "#include <el/el.h>\n\n#include \"japanese_line.h\"\n\n"
        "const char* Line();\n\n"
        "int WINAPI WinMain(HINSTANCE instance, HINSTANCE, char* commandLine, int showCommand) {\n"
        "    const auto start = std::chrono::steady_clock::now();\n"
        "    std::thread([] {}).join();\n"
        "    if (!std::regex_match(\"el\", std::regex(\"[a-z]+\")) || "
        "std::filesystem::path(\"a/b\").filename() != \"b\")\n"
        "        return 3;\n"
        "    if (!elSystem::StartProgram(instance, commandLine, showCommand,\n"
        "                                {.Title = Line(), .Scene = [](int) { "
        "DrawJapaneseLine(Line()); }}))\n"
        "        return 1;\n"
        "    const int result = elSystem::RunMessageLoop();\n"
        "    std::cout << (std::chrono::steady_clock::now() >= start ? \"ran\" : \"?\") << "
        "std::endl;\n"
        "    return result;\n"
        "}\n\n"
        "int main(int argc, char** argv) { return pf::RunProgram(argc, argv, WinMain); }\n");
    Write(dir / "line.cpp",
          "#include <el/el.h>\n\nconst char* Line() {\n"
          "    static constexpr auto line = elSystem::Sjis(u8\"" +
              line + "\");\n    return line;\n}\n");
    Write(dir / "line_in_shift_jis.cpp", "const char* Line() { return \"" + line + "\"; }\n");
    Write(
        dir / "CMakeLists.txt",
        "cmake_minimum_required(VERSION 3.25)\nproject(japanese LANGUAGES CXX)\n"
        "find_package(el 1.0 REQUIRED)\n"
        // Compiled with the package's include path only: each program links
        // its own library.
        "add_library(game OBJECT japanese.cpp)\ntarget_compile_features(game PRIVATE cxx_std_20)\n"
        "target_include_directories(game PRIVATE "
        "$<TARGET_PROPERTY:el::el,INTERFACE_INCLUDE_DIRECTORIES>)\n"
        "add_executable(shared line.cpp)\ntarget_link_libraries(shared PRIVATE game el::el)\n"
        "add_executable(static line.cpp)\ntarget_link_libraries(static PRIVATE game "
        "el::el_static)\n"
        "add_executable(code_page line_in_shift_jis.cpp)\ntarget_link_libraries(code_page "
        "PRIVATE game el::el)\n"
        "el_shift_jis(SOURCES line_in_shift_jis.cpp)\n");
    Outcome cmake = BuildProject(dir, dir / "build");
    ASSERT_EQ(cmake.status, 0) << cmake.output;
    EXPECT_EQ(Shell("ldd " + (dir / "build/static").string() + " | grep libel").output, "")
        << "linked statically";
    const std::string lib = (prefix_ / MORIVEL_LIBDIR).string();
    Outcome pkgConfig = Shell("cd " + dir.string() + " && " MORIVEL_CXX " -std=c++20 " + Sanitize +
                              " japanese.cpp line.cpp $(PKG_CONFIG_PATH=" + lib +
                              "/pkgconfig pkg-config --cflags --libs el) -Wl,-rpath," + lib +
                              " -o build/pkg_config");
    ASSERT_EQ(pkgConfig.status, 0) << pkgConfig.output;

    const std::string options = " --video=headless --tick=20 --frames=2 --record=";
    const fs::path reference = dir / "reference";
    std::string referenceOptions = "reference" + options + reference.string();
    std::vector<std::string> words;
    std::istringstream split(referenceOptions);
    for (std::string word; split >> word;) words.push_back(word);
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    ASSERT_EQ(pf::RunProgram(int(words.size()), argv.data(), ReferenceMain), 0);
    RgbImage expected;
    ASSERT_TRUE(ReadPng((reference / "000002.png").string(), expected));
    EXPECT_GT(BrightPixels(reference / "000002.png"), 300) << "the line is drawn";

    for (const char* program : {"shared", "static", "code_page", "pkg_config"}) {
        const fs::path frames = dir / (std::string(program) + "-frames");
        Outcome ran = Shell((dir / "build" / program).string() + options + frames.string());
        EXPECT_EQ(ran.status, 0) << program << ": " << ran.output;
        EXPECT_EQ(ran.output, "ran\n") << program;
        RgbImage drawn;
        ASSERT_TRUE(ReadPng((frames / "000002.png").string(), drawn)) << program;
        EXPECT_TRUE(drawn.rgb == expected.rgb)
            << program << ": the line differs from the library's own";
    }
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

// The example game speaks as itself: its usage, version and messages name it,
// never the saver the library came with.
TEST_F(Package, ExampleGameIsItsOwnProgram) {
    const fs::path build = root_ / "typing";
    Outcome built = BuildProject(prefix_ / "share/doc/el/examples/typing", build);
    ASSERT_EQ(built.status, 0) << built.output;
    const std::string game =
        "cd " + build.string() + " && env -u DISPLAY -u WAYLAND_DISPLAY ./typing ";
    const Outcome help = Shell(game + "--help"), version = Shell(game + "--version"),
                  bad = Shell(game + "--bogus"),
                  unreadable = Shell(game + "--video=headless --input=/nonexistent/script"),
                  noDisplay = Shell(game);
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.output.rfind("usage: typing [options]\n  letters fall", 0), 0u) << help.output;
    EXPECT_NE(help.output.find("\n  --video=sdl|headless "), std::string::npos) << help.output;
    EXPECT_EQ(version.output, "typing 1.0\n");
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.output, "typing: --bogus: unknown option (see --help)\n");
    EXPECT_EQ(
        unreadable.output.rfind("typing: cannot read the input script /nonexistent/script", 0), 0u)
        << unreadable.output;
    EXPECT_EQ(noDisplay.status, 2);
    EXPECT_EQ(noDisplay.output.rfind("typing: no display found", 0), 0u) << noDisplay.output;
    for (const Outcome* said : {&help, &version, &bad, &unreadable, &noDisplay}) {
        std::string lower = said->output;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        EXPECT_EQ(lower.find("morivel"), std::string::npos) << said->output;
    }
}

// A program on the library finds its modules wherever it is copied on the
// machine: the saver of this build and the example game built against the
// package, copied (with the game's files) into a folder of their own, run
// headless with their frames recorded (the PNG module) and on the desktop
// (the desktop module) under Xvfb.
TEST_F(Package, ProgramsCopiedElsewhereFindTheirModules) {
    const fs::path build = root_ / "typing", copies = root_ / "copies";
    Outcome built = BuildProject(prefix_ / "share/doc/el/examples/typing", build);
    ASSERT_EQ(built.status, 0) << built.output;
    fs::create_directories(copies);
    fs::copy_file(MORIVEL_EXE, copies / "morivel");
    for (const char* file : {"typing", "propfont.bmp", "sample.wav", "sample.mid"})
        fs::copy_file(build / file, copies / file);
    fs::create_directories(root_ / "data");
    const std::string windowsDir = " --windows-dir=" + (root_ / "data").string();

    for (const char* program : {"morivel", "typing"}) {
        const fs::path frames = root_ / (std::string(program) + "-frames");
        Outcome ran = Shell("cd " + copies.string() + " && ./" + program + windowsDir +
                            " --video=headless --tick=20 --frames=3 --record=" + frames.string() +
                            " >/dev/null");
        EXPECT_EQ(ran.status, 0) << program << ": " << ran.output;
        EXPECT_EQ(ran.output, "") << program;
        EXPECT_TRUE(fs::is_regular_file(frames / "000003.png")) << program;
    }

    if (!desktop::HaveProgram("Xvfb") || !desktop::HaveProgram("xdotool"))
        GTEST_SKIP() << "needs Xvfb and xdotool";
    desktop::XSession x;
    std::string why;
    ASSERT_TRUE(x.Start(false, why)) << why;
    // The saver until it shows its sparkles, then a key; the game until its
    // window is up (its title in Japanese), then Escape.
    struct Run {
        const char* program;
        std::function<bool()> showing;
        const char* key;
    } runs[] = {
        {"morivel", [&] { return x.CaptureScreen().Count(0xFFFFFF, 0, 0, 1024, 768) > 0; }, "a"},
        {"typing", [&] { return x.Find(Utf8(u8"TYPING タイピング")) != 0; }, "Escape"},
    };
    for (const Run& run : runs) {
        const std::string errors = (root_ / (std::string(run.program) + ".err")).string();
        desktop::Child child;
        ASSERT_TRUE(
            child.Start({(copies / run.program).string(), windowsDir.substr(1), "--audio=none"},
                        x.Environment(), errors));
        EXPECT_TRUE(desktop::Eventually(run.showing, 20000)) << run.program << ": " << Read(errors);
        EXPECT_TRUE(x.Xdotool({"key", run.key}));
        EXPECT_EQ(child.Wait(20000), 0) << run.program << ": " << Read(errors);
        EXPECT_EQ(Read(errors), "") << run.program;
    }
}

// The guide's game of pictures, sounds and keys, taken from the installed
// guide exactly as it is printed, with the sample data beside it: the picture
// loads with its key and is drawn, the first sound is number 0 and loaded, a
// tap between two frames reaches the window procedure but not KeyState, a
// longer press both.
TEST_F(Package, GuideKeysGameShowsWhatItSays) {
    const std::string code =
        GuideCode(Read(prefix_ / "share/doc/el/library.md"), "## Pictures, sounds and keys");
    ASSERT_NE(code, "");
    const fs::path dir = root_ / "keys";
    fs::create_directories(dir);
    Write(dir / "keys.cpp", code);
    Write(dir / "CMakeLists.txt",
          "cmake_minimum_required(VERSION 3.25)\nproject(keys LANGUAGES CXX)\n"
          "find_package(el 1.0 REQUIRED)\nadd_executable(keys keys.cpp)\n"
          "target_link_libraries(keys PRIVATE el::el)\n"
          "configure_file(${EL_DATA_DIR}/propfont.bmp propfont.bmp COPYONLY)\n"
          "configure_file(${EL_DATA_DIR}/sample.wav sample.wav COPYONLY)\n");
    Outcome built = BuildProject(dir, dir / "build");
    ASSERT_EQ(built.status, 0) << built.output;
    Write(dir / "script.txt", "10 keydown 32\n10 keyup 32\n20 keydown 32\n25 keyup 32\n");
    Outcome ran =
        Shell((dir / "build/keys").string() + " --video=headless --tick=20 --frames=30 --input=" +
              (dir / "script.txt").string() + " --record=" + (dir / "frames").string());
    EXPECT_EQ(ran.status, 0) << ran.output;
    EXPECT_EQ(ran.output, "picture 2, sound 0 loaded 1\ntap\ntap\nKeyState: pressed\n");
    EXPECT_GT(BrightPixels(dir / "frames/000030.png"), 1000) << "the picture is drawn";
}

// The guide's minimal game, taken from the installed guide exactly as it is
// printed, builds with pkg-config against the shared library and with CMake
// against the static one; both run headless and draw the same.
TEST_F(Package, GuideMinimalGameBuildsBothWays) {
    const std::string code =
        GuideCode(Read(prefix_ / "share/doc/el/library.md"), "## A minimal game");
    ASSERT_NE(code, "");
    const fs::path dir = root_ / "hello";
    fs::create_directories(dir);
    Write(dir / "hello.cpp", code);
    Write(dir / "CMakeLists.txt",
          "cmake_minimum_required(VERSION 3.25)\nproject(hello LANGUAGES CXX)\n"
          "find_package(el 1.0 REQUIRED)\nadd_executable(hello hello.cpp)\n"
          "target_link_libraries(hello PRIVATE el::el_static)\n");
    Outcome cmake = BuildProject(dir, dir / "static");
    ASSERT_EQ(cmake.status, 0) << cmake.output;
    EXPECT_EQ(Shell("ldd " + (dir / "static/hello").string() + " | grep libel").output, "") << "linked statically";

    const std::string lib = (prefix_ / MORIVEL_LIBDIR).string();
    Outcome shared =
        Shell("cd " + dir.string() + " && " MORIVEL_CXX " -std=c++20 " + Sanitize +
              " hello.cpp $(PKG_CONFIG_PATH=" + lib +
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
