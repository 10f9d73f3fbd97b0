// `cmake --install` (what `make install` runs) into a scratch folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "tests/support/shell.h"

namespace fs = std::filesystem;

namespace {

// Installs the build into a scratch folder and inspects the result as a desktop or screen saver
// host would find it. One test checks the place and content of each file under two prefixes, the
// other runs the installed program with and without its modules. Checks that need an outside tool
// ask HaveProgram first and are passed over where the tool is not installed.
bool HaveProgram(const char* name) {
    return Shell(std::string("command -v ") + name + " >/dev/null").status == 0;
}

TEST(Install, PutsEachFileWhereHostsAndDesktopsLook) {
    fs::path root = fs::path(testing::TempDir()) / "morivel-install";
    for (const char* prefix : {"/usr", "/usr/local"}) {
        SCOPED_TRACE(prefix);
        // Emptied for each prefix, so that files from an earlier install cannot satisfy the
        // checks.
        fs::remove_all(root);
        Outcome install = Shell("DESTDIR=" + root.string() + " " MORIVEL_CMAKE " --install " MORIVEL_BUILD_DIR
                            " --prefix " + prefix);
        ASSERT_EQ(install.status, 0) << install.output;
        // The prefix is absolute, and joining an absolute path with / would discard root. Without
        // its leading slash, /usr/local becomes usr/local below the scratch folder.
        fs::path p = root / fs::path(prefix).relative_path();

        fs::path hack = p / "libexec/xscreensaver/morivel";
        ASSERT_TRUE(fs::is_regular_file(hack)) << install.output;
        EXPECT_NE(fs::status(hack).permissions() & fs::perms::others_exec, fs::perms::none);
        fs::path link = p / "bin/morivel";
        ASSERT_TRUE(fs::is_symlink(link));
        // A relative target keeps working below DESTDIR: from bin, ".." is the prefix itself. An
        // absolute one would lead out of the scratch folder.
        EXPECT_EQ(fs::read_symlink(link), "../libexec/xscreensaver/morivel");
        Outcome version = Shell(link.string() + " --version");
        EXPECT_EQ(version.output, "morivel 1.00\n");

        EXPECT_NE(Read(p / "share/xscreensaver/config/morivel.xml").find("<screensaver name=\"morivel\""),
                  std::string::npos);
        fs::path manual = p / "share/man/man6/morivel.6";
        std::string page = Read(manual);
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the page begins with the title line.
        EXPECT_EQ(page.rfind(".TH MORIVEL 6", 0), 0u);
        EXPECT_NE(page.find("SIGHUP"), std::string::npos);
        EXPECT_NE(page.find("\n.B 3\n"), std::string::npos) << "exit status 3";
        if (HaveProgram("groff")) {
            // -ww turns on all warnings and -z suppresses the formatted page, so any output at all
            // is a complaint.
            Outcome check = Shell("groff -man -ww -z " + manual.string());
            EXPECT_EQ(check.output, "") << "the manual page has faults";
        }
        std::string icon = Read(p / "share/icons/hicolor/32x32/apps/morivel.png");
        // Has to stop the test here, because substr below throws when its start lies past the end
        // of a short file.
        ASSERT_GT(icon.size(), 24u);
        EXPECT_EQ(icon.substr(1, 3), "PNG");
        // In a PNG file the width is at byte 16 and the height at byte 20, each as four bytes with
        // the highest first, so 0x20 in the last byte is 32. The explicit length 8 keeps the zero
        // bytes in the string.
        EXPECT_EQ(icon.substr(16, 8), std::string("\0\0\0\x20\0\0\0\x20", 8)) << "32 x 32";

        fs::path launcher = p / "share/applications/morivel.desktop";
        std::string entry = Read(launcher);
        EXPECT_NE(entry.find("\nIcon=morivel\n"), std::string::npos) << entry;
        if (HaveProgram("desktop-file-validate")) {
            Outcome check = Shell("desktop-file-validate " + launcher.string());
            EXPECT_EQ(check.status, 0) << check.output;
            EXPECT_EQ(check.output, "");
        }
        if (HaveProgram("xmllint")) {
            Outcome check = Shell("xmllint --noout " + (p / "share/xscreensaver/config/morivel.xml").string());
            EXPECT_EQ(check.status, 0) << check.output;
        }
    }
    fs::remove_all(root);
}

// The installed program finds its modules (text and PNG files here) under its
// prefix, wherever the prefix is; without them it says which one is missing,
// where it looked (last, the installed folder it was given) and what to do.
TEST(Install, ProgramFindsItsModulesUnderItsPrefix) {
    fs::path root = fs::path(testing::TempDir()) / "morivel-modules";
    fs::remove_all(root);
    Outcome install = Shell("DESTDIR=" + root.string() + " " MORIVEL_CMAKE " --install " MORIVEL_BUILD_DIR
                            " --prefix /opt/elsewhere");
    ASSERT_EQ(install.status, 0) << install.output;
    fs::path p = root / "opt/elsewhere";
    fs::path modules = p / MORIVEL_MODULE_DIR;
    for (const std::string name : {"sdl", "pango", "fluidsynth", "png"}) {
        const fs::path module = modules / ("el-" + name + ".so");
        ASSERT_TRUE(fs::is_regular_file(module)) << name;
        Outcome entry = Shell("nm -D --defined-only " + module.string());
        EXPECT_NE(entry.output.find(" T el_" + name + "_module\n"), std::string::npos)
            << entry.output;
    }
    const std::string run = (p / "bin/morivel").string() + " --video=headless --frames=2 --fps --record=" +
                            (root / "frames").string() + " /s";
    Outcome found = Shell(run);
    EXPECT_EQ(found.status, 0) << found.output;
    EXPECT_EQ(found.output, "");
    EXPECT_TRUE(fs::is_regular_file(root / "frames/000002.png"));
    fs::rename(modules, root / "away");
    const std::string installed = "/opt/elsewhere/" MORIVEL_MODULE_DIR;
    if (fs::exists(installed)) GTEST_SKIP() << "modules installed in " << installed;
    Outcome missing = Shell(run);
    const std::string first = (p / "libexec/xscreensaver").string();
    EXPECT_NE(missing.output.find("cannot load the module el-pango.so (looked in " + first + ", "),
              std::string::npos)
        << missing.output;
    EXPECT_NE(missing.output.find(", " + installed +
                                  "; EL_MODULE_PATH may name the folder that holds it)"),
              std::string::npos)
        << missing.output;
    EXPECT_NE(missing.output.find("cannot load the module el-png.so"), std::string::npos)
        << missing.output;
    // Named there, the modules are found.
    Outcome named = Shell("EL_MODULE_PATH=/nonexistent:" + (root / "away").string() + " " + run);
    EXPECT_EQ(named.status, 0) << named.output;
    EXPECT_EQ(named.output, "");
    fs::remove_all(root);
}

// Every folder, file and link below a folder, each with its kind.
std::set<std::string> Tree(const fs::path& top) {
    std::set<std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(top)) {
        const char* kind = entry.is_symlink() ? " link" : entry.is_directory() ? "/" : "";
        entries.insert(fs::relative(entry.path(), top).string() + kind);
    }
    return entries;
}

// An install and `make uninstall` leave the place as it was: every file gone,
// the folders the install made too, those that were there before (empty or
// not, also inside the headers' own folder) kept. Installed twice, once
// uninstalled. ldconfig runs on both sides when the install is the system's
// own (as root, no DESTDIR), never into a staging DESTDIR.
TEST(Install, UninstallLeavesThePlaceAsItWas) {
    const fs::path root = fs::weakly_canonical(testing::TempDir()) / ("morivel-uninstall-" + std::to_string(getpid()));
    struct Case {
        const char* name;
        bool staged;         // into DESTDIR=root/stage with prefix /usr; else prefix root/opt/el itself
        bool ldconfigRuns;
    };
    const bool root_user = geteuid() == 0;
    for (const Case& c : {Case{"staged", true, false}, Case{"system", false, root_user}}) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root);
        const fs::path bin = root / "bin", calls = root / "ldconfig-calls";
        fs::create_directories(bin);
        {
            std::ofstream fake(bin / "ldconfig");
            fake << "#!/bin/sh\necho ran >> " << calls.string() << "\n";
        }
        fs::permissions(bin / "ldconfig", fs::perms::owner_all);
        std::string env = "PATH=" + bin.string() + ":$PATH ", prefix = "/usr";
        fs::path place = root / "stage/usr";
        if (c.staged) {
            env += "DESTDIR=" + (root / "stage").string() + " ";
            for (const char* folder : {"share/man/man6", "include/el/own", "share/applications"})
                fs::create_directories(place / folder);
            std::ofstream(place / "share/applications/other.desktop") << "[Desktop Entry]\n";
        } else {
            place = root / "opt/el";
            prefix = place.string();
        }
        const std::set<std::string> before = Tree(root);
        for (int round = 0; round < 2; ++round) {
            Outcome install = Shell(env + MORIVEL_CMAKE " --install " MORIVEL_BUILD_DIR " --prefix " + prefix);
            ASSERT_EQ(install.status, 0) << install.output;
        }
        EXPECT_TRUE(fs::is_regular_file(place / MORIVEL_LIBDIR / "libel.so.1.0.0"));
        EXPECT_TRUE(fs::is_regular_file(place / "include/el/el.h"));
        EXPECT_EQ(Read(calls), c.ldconfigRuns ? "ran\nran\n" : "");

        Outcome uninstall = Shell(env + "make -s -C " MORIVEL_SOURCE_DIR " uninstall BUILD=" MORIVEL_BUILD_DIR
                                  " PREFIX=" + prefix);
        ASSERT_EQ(uninstall.status, 0) << uninstall.output;
        EXPECT_EQ(Read(calls), c.ldconfigRuns ? "ran\nran\nran\n" : "");
        fs::remove(calls);
        EXPECT_EQ(Tree(root), before);
        Outcome again = Shell(env + "make -s -C " MORIVEL_SOURCE_DIR " uninstall BUILD=" MORIVEL_BUILD_DIR
                              " PREFIX=" + prefix);
        EXPECT_NE(again.status, 0) << "nothing is left to uninstall";
        EXPECT_NE(again.output.find("Nothing from"), std::string::npos) << again.output;
    }
    fs::remove_all(root);
}

}  // namespace
