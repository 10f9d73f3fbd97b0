// An open display with the program's resources, and a Windows directory of its
// own for the save file.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <string>

#include "resources/resources.h"
#include "tests/soft_blit/screen_fixture.h"

namespace showtest {

class ShowTest : public screentest::ScreenTest {
protected:
    void SetUp() override {
        std::string dir = testing::TempDir() + "windows-XXXXXX";
        ASSERT_NE(mkdtemp(dir.data()), nullptr);
        windowsDir_ = dir;
        pf::Options options;
        options.windowsDir = windowsDir_;
        screentest::StartWithWindow(options);
        RegisterResources();
        elDraw::Display.FullScreen = 0;
        ASSERT_EQ(elDraw::Screen(640, 480, 2), 1);
    }
    void TearDown() override {
        ScreenTest::TearDown();
        std::remove((windowsDir_ + "/MORIVEL.dat").c_str());
        std::remove(windowsDir_.c_str());
    }
    // Writes MORIVEL.dat of size bytes (zeros) with name at offset 16.
    void WriteSaveFile(const std::string& name, std::size_t size = 1136) {
        std::string bytes(size, '\0');
        for (std::size_t i = 0; i < name.size() && 16 + i < size; ++i) bytes[16 + i] = name[i];
        std::FILE* f = std::fopen((windowsDir_ + "/MORIVEL.dat").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    std::string windowsDir_;
};

}  // namespace showtest
