// The Wine case's prefix copy, environment, program runs and screenshots.
#include "tests/wine/wine_session.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/png_file.h"

namespace fs = std::filesystem;

namespace wine {
namespace {

// Each case works in a throwaway folder under RunDir, so what it changes in its prefix stays out
// of the one that is copied. Start checks the tools, makes the folder, copies the prefix, installs
// the program and then starts the X server; on the way it sets root_, from which the later paths
// are built. Run appends output to wine.log there, and Log and CrashReported read it back. The
// destructor stops Wine and deletes the folder, log included, while Keep writes outside it.
const std::string RunDir = MORIVEL_WINE_DIR;  // made by make_prefix.sh

bool RunTool(const std::vector<std::string>& argv, const std::vector<std::string>& env, int timeoutMs) {
    Child c;
    return c.Start(argv, env) && c.Wait(timeoutMs) == 0;
}

std::string CaseName() {
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "case";
    // Parameterised tests have names such as Suite/Case.Name/0, and a slash would split the
    // screenshot's file name into folders.
    for (char& c : name)
        if (c == '/') c = '_';
    return name;
}

}  // namespace

WineSession::~WineSession() {
    // root_ is still empty if Start failed before making the folder, so there is nothing to stop
    // or delete.
    if (root_.empty()) return;
    // WINEPREFIX in the environment limits the kill to this case's server. It comes before the
    // removal, since live Wine processes could still write into the prefix.
    RunTool({"wineserver", "-k"}, Environment(), 10000);
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

bool WineSession::Start(std::string& why) {
    if (!fs::exists(RunDir + "/prefix/user.reg")) {
        why = "no Wine prefix in " + RunDir + " (the wine.prefix test makes it)";
        return false;
    }
    for (const char* tool : {"wine", "wineserver", "Xvfb", "xdotool"})
        if (!desktop::HaveProgram(tool)) {
            why = std::string(tool) + " is not installed";
            return false;
        }
    std::string dir = RunDir + "/case-XXXXXX";
    if (!mkdtemp(dir.data())) {
        why = "cannot make a folder in " + RunDir;
        return false;
    }
    // Set before the copy, so that the destructor also removes a half-copied prefix.
    root_ = dir;
    // -a keeps symbolic links as links, which Wine's drive letters are.
    if (!RunTool({"cp", "-a", RunDir + "/prefix", root_ + "/prefix"}, {}, 60000)) {
        why = "cannot copy the prefix";
        return false;
    }
    std::error_code error;
    fs::create_directories(root_ + "/prefix/drive_c/morivel", error);
    if (error || !Install(MORIVEL_SCR)) {
        why = "cannot install " MORIVEL_SCR;
        return false;
    }
    return x.Start(false, why);
}

bool WineSession::Install(const std::string& file) {
    std::error_code error;
    fs::copy_file(file, root_ + "/prefix/drive_c/morivel/" + fs::path(file).filename().string(),
                  fs::copy_options::overwrite_existing, error);
    return !error;
}

std::string WineSession::WindowsDir() const { return root_ + "/prefix/drive_c/windows"; }

std::vector<std::string> WineSession::Environment() const {
    std::vector<std::string> env = x.Environment();
    env.insert(env.end(), {"HOME=" + RunDir + "/home", "WINEPREFIX=" + root_ + "/prefix",
                           "WINEARCH=win32", "WINEDEBUG=-all", "WINEDLLOVERRIDES=mscoree,mshtml=",
                           "LANG=ja_JP.UTF-8", "LC_ALL=ja_JP.UTF-8"});
    if (fs::exists(RunDir + "/locale")) env.push_back("LOCPATH=" + RunDir + "/locale");
    return env;
}

bool WineSession::Run(Child& child, const std::string& arguments,
                      const std::vector<std::string>& extraEnv) {
    // The shell only sends the output to the log; wine takes its process.
    std::vector<std::string> argv{"sh", "-c", "exec wine 'C:\\morivel\\MORIVEL.scr' \"$@\" >>'" +
                                                  root_ + "/wine.log' 2>&1",
                                  "sh"};
    // Words split at white space with no quoting, so an argument cannot hold a space: "/p 1"
    // becomes $1 = /p and $2 = 1, after the "sh" that fills $0.
    std::istringstream words(arguments);
    for (std::string word; words >> word;) argv.push_back(word);
    std::vector<std::string> env = Environment();
    // An extra WINEDLLOVERRIDES stands for the whole value, so it must name mscoree and mshtml
    // again to keep them off.
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    return child.Start(argv, env);
}

std::string WineSession::Log() const {
    // A log that does not exist yet reads as empty text, which CrashReported takes as no crash.
    std::ifstream f(root_ + "/wine.log");
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

bool WineSession::CrashReported() const {
    const std::string log = Log();
    for (const char* sign : {"Unhandled", "starting debugger", "Backtrace"})
        if (log.find(sign) != std::string::npos) return true;
    return false;
}

Shot WineSession::CaptureWindow(XWindow w) {
    Geometry g;
    if (!w || !x.GeometryOf(w, g)) return {};
    return x.Capture(g.x, g.y, g.width, g.height);
}

void WineSession::Keep(const Shot& shot, const std::string& label) {
    const std::string dir = RunDir + "-shots";
    std::error_code error;
    fs::create_directories(dir, error);
    RgbImage image;
    image.width = shot.width;
    image.height = shot.height;
    // Each 0x00RRGGBB word becomes three bytes, red first: 0x00FF8000 gives FF, 80, 00.
    for (std::uint32_t p : shot.rgb) image.rgb.insert(image.rgb.end(), {(unsigned char)(p >> 16),
                                                                       (unsigned char)(p >> 8),
                                                                       (unsigned char)p});
    WritePng(dir + "/" + CaseName() + "-" + label + ".png", image);
}

void WineTest::ExpectCleanEnd(const std::vector<std::string>& titles) {
    EXPECT_FALSE(session.CrashReported()) << session.Log();
    // Each title gets its own 5 seconds, as a window can outlast its process briefly; an empty
    // list leaves only the log check.
    for (const std::string& title : titles)
        EXPECT_TRUE(Eventually([&] { return session.x.Find(title) == 0; }, 5000))
            << "the window " << title << " is still there";
}

}  // namespace wine
