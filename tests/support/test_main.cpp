// The tests' main: each test program (one case a process) works in a folder of
// its own, made under TMPDIR (else /tmp) and removed at the end, and hands it
// to what it starts as TMPDIR and to GoogleTest as TEST_TMPDIR
// (testing::TempDir()).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

class OwnFolder {
public:
    OwnFolder() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base == '/' ? base : "/tmp") + "/morivel-test-XXXXXX";
        if (!mkdtemp(pattern.data())) {
            std::perror(pattern.c_str());
            std::exit(1);
        }
        path_ = pattern;
        setenv("TMPDIR", path_.c_str(), 1);
        setenv("TEST_TMPDIR", path_.c_str(), 1);
    }
    // Only in the process that made it: a forked child leaves it alone.
    ~OwnFolder() {
        if (getpid() != owner_) return;
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

private:
    pid_t owner_ = getpid();
    std::string path_;
};

}  // namespace

int main(int argc, char** argv) {
    static OwnFolder folder;  // also removed when a case calls exit
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
