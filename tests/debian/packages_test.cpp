// The Debian packages that make deb builds: what each holds, lintian's word
// on them, and, as root, the three installed on this system as a user
// installs them, used, and purged without a trace.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/desktop/x_session.h"
#include "tests/support/png_file.h"
#include "tests/support/shell.h"

namespace fs = std::filesystem;

namespace {

const char* const Packages[] = {"morivel", "libel1", "libel-dev"};
const std::string Hack = "/usr/libexec/xscreensaver/morivel";

std::string Trim(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
}

std::string Multiarch() { return Trim(Shell("dpkg-architecture -qDEB_HOST_MULTIARCH").output); }

// The package files make deb left, by package name.
std::map<std::string, fs::path> Built() {
    std::map<std::string, fs::path> found;
    for (const auto& entry : fs::directory_iterator(MORIVEL_DEB_DIR)) {
        const std::string name = entry.path().filename().string();
        for (const char* package : Packages)
            if (name.rfind(std::string(package) + "_", 0) == 0 &&
                entry.path().extension() == ".deb")
                found[package] = entry.path();
    }
    return found;
}

// Each package's files (paths without the leading dot, links as "path -> target").
std::set<std::string> Contents(const fs::path& deb) {
    std::set<std::string> files;
    std::istringstream lines(Shell("dpkg-deb -c " + deb.string()).output);
    for (std::string line; std::getline(lines, line);) {
        std::size_t at = line.find(" ./");
        if (at == std::string::npos) continue;
        std::string path = line.substr(at + 2);
        if (path.back() == '/') continue;  // folders
        files.insert(path);
    }
    return files;
}

TEST(DebianPackages, EachHoldsItsFilesAndDependsRightly) {
    auto built = Built();
    ASSERT_EQ(built.size(), 3u)
        << "make deb builds morivel, libel1 and libel-dev into " MORIVEL_DEB_DIR;
    const std::string lib = "/usr/lib/" + Multiarch();
    const std::map<std::string, std::vector<std::string>> expected{
        {"morivel",
         {Hack, "/usr/bin/morivel -> ../libexec/xscreensaver/morivel",
          "/usr/share/xscreensaver/config/morivel.xml", "/usr/share/applications/morivel.desktop",
          "/usr/share/icons/hicolor/32x32/apps/morivel.png", "/usr/share/man/man6/morivel.6.gz",
          "/usr/share/doc/morivel/copyright"}},
        {"libel1",
         {lib + "/libel.so.1.0.0", lib + "/libel.so.1 -> libel.so.1.0.0", lib + "/el/el-sdl.so",
          lib + "/el/el-pango.so", lib + "/el/el-fluidsynth.so", lib + "/el/el-png.so",
          "/usr/share/doc/libel1/copyright"}},
        {"libel-dev",
         {"/usr/include/el/el.h", lib + "/libel.a", lib + "/libel.so -> libel.so.1",
          lib + "/cmake/el/elConfig.cmake", lib + "/cmake/el/elConfigVersion.cmake",
          lib + "/cmake/el/elTargets.cmake", lib + "/pkgconfig/el.pc", "/usr/share/el/propfont.bmp",
          "/usr/share/el/sample.wav", "/usr/share/el/sample.mid",
          "/usr/share/doc/el/examples/typing/CMakeLists.txt",
          "/usr/share/doc/el/examples/typing/typing.cpp", "/usr/share/doc/libel-dev/copyright"}},
    };
    std::map<std::string, std::set<std::string>> contents;
    for (const auto& [package, files] : expected) {
        SCOPED_TRACE(package);
        contents[package] = Contents(built[package]);
        for (const std::string& file : files) EXPECT_EQ(contents[package].count(file), 1u) << file;
    }
    // Nothing in two packages; the headers and the development links only in libel-dev.
    std::set<std::string> seen;
    for (const auto& [package, files] : contents)
        for (const std::string& file : files)
            EXPECT_TRUE(seen.insert(file).second) << file << " twice";
    for (const std::string& file : contents["libel1"])
        EXPECT_TRUE(file.find("/include/") == std::string::npos &&
                    file.find(".so ->") == std::string::npos &&
                    file.find(".a") == std::string::npos)
            << file;
    // The library's packages carry the library's names, not the saver's: in
    // their files' names and inside them (the module files, their entries
    // and the version they check), the copyright's source name aside.
    for (const char* package : {"libel1", "libel-dev"}) {
        const fs::path unpacked = fs::path(testing::TempDir()) / package;
        ASSERT_EQ(Shell("dpkg-deb -x " + built[package].string() + " " + unpacked.string()).status,
                  0);
        for (const std::string& file : contents[package]) {
            if (file.ends_with("/copyright")) continue;
            EXPECT_EQ(file.find("morivel"), std::string::npos) << file;
            const fs::path path = unpacked / fs::path(file).relative_path();
            if (file.find(" -> ") == std::string::npos && fs::is_regular_file(path)) {
                EXPECT_EQ(Read(path).find("morivel"), std::string::npos) << file;
            }
        }
        fs::remove_all(unpacked);
    }

    auto field = [&](const std::string& package, const char* name) {
        return Trim(Shell("dpkg-deb -f " + built[package].string() + " " + name).output);
    };
    const std::string version = field("libel1", "Version");
    EXPECT_EQ(version, MORIVEL_VERSION_TEXT) << "debian/changelog's version is the project's";
    // The saver needs the modules of its own build; games on the library get
    // a dependency from the library's shlibs.
    EXPECT_NE(field("morivel", "Depends").find("libel1 (= " + version + ")"), std::string::npos);
    EXPECT_NE(field("libel-dev", "Depends").find("libel1 (= " + version + ")"), std::string::npos);
    EXPECT_EQ(field("libel1", "Package"), "libel1");
    Outcome shlibs =
        Shell("dpkg-deb --ctrl-tarfile " + built["libel1"].string() + " | tar -xOf - ./shlibs");
    EXPECT_EQ(shlibs.output, "libel 1 libel1 (>= " + version + ")\n");
}

TEST(DebianPackages, LintianFindsNothing) {
    auto built = Built();
    ASSERT_EQ(built.size(), 3u);
    Outcome lint = Shell("lintian " + built["morivel"].string() + " " + built["libel1"].string() +
                         " " + built["libel-dev"].string());
    // Its one remark on being run as root is no finding.
    const std::string findings = std::regex_replace(
        lint.output, std::regex("running with root privileges is not recommended!\n"), "");
    EXPECT_EQ(findings, "");
    EXPECT_EQ(lint.status, 0) << lint.output;
}

// The package build (Debian's hardening flags on every file, in a fresh
// build; a build that kept its objects compiles only what changed) warns of
// nothing: not the compiler, CMake or the packaging tools.
TEST(DebianPackages, TheirBuildWarnsOfNothing) {
    const std::string log = Read(fs::path(MORIVEL_DEB_DIR) / "build.log");
    ASSERT_NE(log.find("dpkg-buildpackage"), std::string::npos) << "make deb leaves build.log";
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);)
        EXPECT_FALSE(std::regex_search(line, std::regex("warning", std::regex::icase))) << line;
}

// Installing packages system-wide is this test's alone: one at a time on this
// machine, whoever runs it. The lock file says while the test's packages are
// in, so that a run that died leaves a purge to the next one.
class SystemLock {
public:
    SystemLock() {
        fd_ = open("/run/lock/morivel-packages.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd_ >= 0) flock(fd_, LOCK_EX);
    }
    ~SystemLock() {
        if (fd_ >= 0) close(fd_);  // the lock goes with the file
    }
    bool Held() const { return fd_ >= 0; }
    bool Marked() {
        char c = 0;
        return pread(fd_, &c, 1, 0) == 1 && c == 'i';
    }
    void Mark(bool installed) {
        if (ftruncate(fd_, 0) == 0 && installed)
            (void)!pwrite(fd_, "installed by the package test\n", 30, 0);
        fsync(fd_);
    }

private:
    int fd_ = -1;
};

// Whether dpkg has any of the packages (their files or their configuration).
bool AnyInstalled() {
    for (const char* package : Packages) {
        const std::string state =
            Shell(std::string("dpkg-query -W -f='${db:Status-Status}' ") + package + " 2>/dev/null")
                .output;
        if (!state.empty() && state != "not-installed") return true;
    }
    return false;
}

Outcome Purge() {
    return Shell(
        "DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 purge -y "
        "morivel libel1 libel-dev");
}

// The folders, files and links under the places packages install into, one a
// line with its kind, sorted.
void Snapshot(const fs::path& file) {
    Shell("find /usr /etc /opt -xdev -printf '%y %p\\n' 2>/dev/null | LC_ALL=C sort > " +
          file.string());
}

// What a dynamic loader would take for the library.
std::string LoaderKnows() { return Shell("ldconfig -p | grep -E '\\blibel\\.so' || true").output; }

// A screenshot kept for a person to look at.
void Keep(const desktop::Shot& shot, const fs::path& file) {
    RgbImage image{shot.width, shot.height, {}};
    for (std::uint32_t pixel : shot.rgb)
        image.rgb.insert(image.rgb.end(), {(unsigned char)(pixel >> 16),
                                           (unsigned char)(pixel >> 8), (unsigned char)pixel});
    WritePng(file.string(), image);
}

// The installed hack's processes.
std::vector<pid_t> HackProcesses() {
    std::vector<pid_t> found;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::error_code error;
        if (fs::read_symlink(entry.path() / "exe", error) == Hack)
            found.push_back(pid_t(std::stoi(name)));
    }
    return found;
}

// The line the README gives for the programs list of ~/.xscreensaver.
std::string ReadmeProgramsLine() {
    std::ifstream readme(MORIVEL_SOURCE_DIR "/README.md");
    std::regex line("^\\s*\"MORIVEL\"\\s+morivel\\b.*\\\\n\\\\$");
    for (std::string text; std::getline(readme, text);)
        if (std::regex_match(text, line)) return text;
    return "";
}

class DebianInstall : public ::testing::Test {
protected:
    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "installs packages: root only";
        ASSERT_TRUE(lock_.Held());
        if (AnyInstalled()) {
            if (!lock_.Marked())
                GTEST_SKIP() << "morivel, libel1 or libel-dev is installed by hand; left alone";
            Outcome purge = Purge();  // left by a run that died
            ASSERT_EQ(purge.status, 0) << purge.output;
            lock_.Mark(false);
        }
        // The unprivileged user's home lies in the test's own folder, which
        // that user may pass through.
        const fs::path own = testing::TempDir();
        fs::permissions(own, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
        std::string dir = (own / "debian-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(dir.data()));
        root_ = dir;
        fs::permissions(root_, fs::perms::owner_all | fs::perms::group_read |
                                   fs::perms::group_exec | fs::perms::others_read |
                                   fs::perms::others_exec);
    }
    void TearDown() override {
        if (installed_) {
            Outcome purge = Purge();
            EXPECT_EQ(purge.status, 0) << purge.output;
            if (purge.status == 0) lock_.Mark(false);
        }
        if (!root_.empty()) fs::remove_all(root_);
    }

    // A program run as the unprivileged user with the private home, as
    // xscreensaver wants to be.
    std::vector<std::string> AsUser(std::vector<std::string> argv) {
        std::vector<std::string> all{"setpriv",
                                     "--reuid=nobody",
                                     "--regid=nogroup",
                                     "--clear-groups",
                                     "--pdeathsig=KILL",
                                     "env",
                                     "HOME=" + (root_ / "home").string(),
                                     "XDG_CONFIG_HOME=",
                                     "XDG_DATA_HOME="};
        all.insert(all.end(), argv.begin(), argv.end());
        return all;
    }

    SystemLock lock_;
    fs::path root_;
    bool installed_ = false;
};

TEST_F(DebianInstall, SaverGameAndLibraryWorkAndPurgeLeavesNoTrace) {
    auto built = Built();
    ASSERT_EQ(built.size(), 3u);
    const std::string debs = "./" + built["morivel"].filename().string() + " ./" +
                             built["libel1"].filename().string() + " ./" +
                             built["libel-dev"].filename().string();
    const std::string apt = "cd " MORIVEL_DEB_DIR
                            " && DEBIAN_FRONTEND=noninteractive apt-get -o "
                            "DPkg::Lock::Timeout=900 --no-install-recommends ";
    ASSERT_EQ(LoaderKnows(), "") << "a libel is known to the loader before the install";
    // What apt would do: install the three and nothing else.
    Outcome plan = Shell(apt + "-s install " + debs);
    ASSERT_EQ(plan.status, 0) << plan.output;
    std::set<std::string> planned;
    const std::regex step("\n(Inst|Remv) (\\S+)");
    for (auto i = std::sregex_iterator(plan.output.begin(), plan.output.end(), step);
         i != std::sregex_iterator(); ++i)
        planned.insert((*i)[1].str() + " " + (*i)[2].str());
    ASSERT_EQ(planned, (std::set<std::string>{"Inst libel1", "Inst libel-dev", "Inst morivel"}))
        << "the packages' dependencies are to be installed first (the Makefile's list):\n"
        << plan.output;

    Snapshot(root_ / "before.txt");
    lock_.Mark(true);
    installed_ = true;
    Outcome install = Shell(apt + "install -y " + debs);
    ASSERT_EQ(install.status, 0) << install.output;
    EXPECT_NE(LoaderKnows().find("libel.so.1 (libc6,x86-64) => "), std::string::npos)
        << LoaderKnows();

    const fs::path shots = fs::path(MORIVEL_BUILD_DIR) / "debian-shots";
    fs::create_directories(shots);
    {
        SCOPED_TRACE("xscreensaver");
        fs::create_directories(root_ / "home");
        const std::string line = ReadmeProgramsLine();
        ASSERT_NE(line, "") << "the README gives the programs line with the name MORIVEL";
        std::ofstream(root_ / "home/.xscreensaver")
            << "mode:\tone\nselected:\t0\nfade:\tFalse\nunfade:\tFalse\nlock:\tFalse\nsplash:"
               "\tFalse\n"
            << "programs:\t\\\n"
            << line << "\n\n";
        struct passwd* nobody = getpwnam("nobody");
        struct group* nogroup = getgrnam("nogroup");
        ASSERT_TRUE(nobody && nogroup);
        ASSERT_EQ(chown((root_ / "home").c_str(), nobody->pw_uid, nogroup->gr_gid), 0);
        ASSERT_EQ(chown((root_ / "home/.xscreensaver").c_str(), nobody->pw_uid, nogroup->gr_gid),
                  0);

        desktop::XSession x;
        std::string why;
        ASSERT_TRUE(x.Start(false, why)) << why;
        desktop::Child daemon, settings;
        const fs::path daemonLog = root_ / "xscreensaver.txt", settingsLog = root_ / "settings.txt";
        ASSERT_TRUE(daemon.Start(AsUser({"xscreensaver", "-no-splash", "-verbose"}),
                                 x.Environment(), daemonLog.string()));
        auto command = [&](const char* what) {
            desktop::Child c;
            return c.Start(AsUser({"xscreensaver-command", what}), x.Environment()) &&
                   c.Wait(10000) == 0;
        };
        ASSERT_TRUE(desktop::Eventually([&] { return command("-version"); }, 20000))
            << Read(daemonLog);

        // The settings find the saver's description and run it in their
        // preview, the window they name in the hack's environment.
        ASSERT_TRUE(settings.Start(AsUser({"xscreensaver-settings", "--debug"}), x.Environment(),
                                   settingsLog.string()));
        std::string window;
        EXPECT_TRUE(desktop::Eventually(
            [&] {
                const std::string log = Read(settingsLog);
                std::smatch id;
                if (std::regex_search(log, id, std::regex("XSCREENSAVER_WINDOW=(0x[0-9A-Fa-f]+)")))
                    window = id[1];
                return log.find("reading /usr/share/xscreensaver/config/morivel.xml") !=
                           std::string::npos &&
                       !window.empty() && !HackProcesses().empty();
            },
            20000))
            << Read(settingsLog);
        desktop::Geometry preview;
        desktop::Shot screen;
        const bool drawn =
            !window.empty() && desktop::Eventually(
                                   [&] {
                                       if (!x.GeometryOf(std::stoul(window, nullptr, 16), preview))
                                           return false;
                                       screen = x.CaptureScreen();
                                       return screen.NonBlack(preview.x, preview.y, preview.width,
                                                              preview.height) > 200;
                                   },
                                   20000);
        EXPECT_TRUE(drawn) << "the preview stays black\n" << Read(settingsLog);
        Keep(screen, shots / "settings.png");
        settings.Signal(SIGTERM);
        settings.Wait(10000);
        EXPECT_TRUE(desktop::Eventually([&] { return HackProcesses().empty(); }, 10000))
            << "the preview ends with the settings";

        // Activated, the installed hack fills the screen: the 640 x 480 show
        // centred at scale 1, black around it, with its name in white (most of
        // its letters in view) and sparkles in the top rows, away from the name.
        ASSERT_TRUE(command("-activate")) << Read(daemonLog);
        constexpr int FrameX = 192, FrameY = 144, FrameW = 640, FrameH = 480;
        int white = 0, top = 0, outside = -1;
        EXPECT_TRUE(desktop::Eventually(
            [&] {
                desktop::Shot s = screen = x.CaptureScreen();
                white = s.Count(0xFFFFFF, FrameX, FrameY, FrameW, FrameH);
                top = s.Count(0xFFFFFF, FrameX, FrameY, FrameW, 150);
                outside = s.NonBlack(0, 0, 1024, FrameY) +
                          s.NonBlack(0, FrameY + FrameH, 1024, FrameY) +
                          s.NonBlack(0, FrameY, FrameX, FrameH) +
                          s.NonBlack(FrameX + FrameW, FrameY, FrameX, FrameH);
                return white > 5000 && top > 0 && outside == 0 && HackProcesses().size() == 1;
            },
            30000))
            << "white pixels in the frame " << white << ", in its top rows " << top
            << ", lit outside " << outside << "\n"
            << Read(daemonLog);
        Keep(screen, shots / "activated.png");
        ASSERT_TRUE(command("-deactivate")) << Read(daemonLog);
        EXPECT_TRUE(desktop::Eventually([&] { return HackProcesses().empty(); }, 10000))
            << "the hack runs on after -deactivate\n"
            << Read(daemonLog);
        daemon.Signal(SIGTERM);
        daemon.Wait(10000);
    }

    for (const char* way : {"cmake", "pkg-config"}) {
        SCOPED_TRACE(way);
        // The example game from the installed guide's folder, built with the
        // installed package only, runs headless with its music and frames.
        const fs::path game = root_ / way;
        fs::create_directories(game);
        fs::copy("/usr/share/doc/el/examples/typing", game / "source", fs::copy_options::recursive);
        Outcome build;
        fs::path program;
        if (std::string(way) == "cmake") {
            build =
                Shell("cmake -S " + (game / "source").string() + " -B " +
                      (game / "build").string() + " && cmake --build " + (game / "build").string());
            program = game / "build/typing";
        } else {
            fs::create_directories(game / "build");
            build = Shell(
                "cd " + (game / "build").string() +
                " && cp \"$(pkg-config --variable=datadir el)\"/* . && " +
                "c++ -std=c++20 ../source/typing.cpp $(pkg-config --cflags --libs el) -o typing");
            program = game / "build/typing";
        }
        ASSERT_EQ(build.status, 0) << build.output;
        Outcome uses = Shell("ldd " + program.string() + " | grep libel.so.1 || true");
        if (std::string(way) == "pkg-config") {
            EXPECT_NE(uses.output.find("/lib/" + Multiarch() + "/libel.so.1"), std::string::npos)
                << uses.output;
        }
        Outcome run = Shell("cd " + (game / "build").string() +
                            " && ./typing --video=headless --tick=20 --frames=60 "
                            "--record=frames --audio=capture:sound.wav");
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_TRUE(fs::is_regular_file(game / "build/frames/000060.png")) << run.output;
        EXPECT_GT(fs::file_size(game / "build/sound.wav"), 44u + 44100u) << "a second of sound";
    }

    // Purged, every file the packages brought is gone and nothing else came
    // (what another package installed meanwhile aside), and the loader knows
    // no libel any more.
    Outcome purge = Purge();
    ASSERT_EQ(purge.status, 0) << purge.output;
    installed_ = false;
    lock_.Mark(false);
    Snapshot(root_ / "after.txt");
    Outcome difference = Shell("LC_ALL=C comm -3 " + (root_ / "before.txt").string() + " " +
                               (root_ / "after.txt").string());
    std::vector<std::string> left;
    std::istringstream lines(difference.output);
    for (std::string line; std::getline(lines, line);) {
        const bool added = line[0] == '\t';
        const std::string path = line.substr(line.find(' ') + 1);
        if (added && Shell("dpkg -S '" + path + "' >/dev/null 2>&1").status == 0) continue;
        left.push_back((added ? "added " : "removed ") + path);
    }
    EXPECT_EQ(left, std::vector<std::string>{});
    EXPECT_EQ(LoaderKnows(), "");
}

}  // namespace
