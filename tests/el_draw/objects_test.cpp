// The object table: loading, creating, swapping, releasing, keys and restore.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "draw_support.h"
#include "el/sound/sound.h"
#include "el/system/clock.h"
#include "el/system/paths.h"
#include "platform/testing.h"

using namespace drawtest;
using elDraw::ObjectTable;

namespace {

// Red left half, blue right half, a green top-left pixel.
std::uint32_t Halves(int x, int y) {
    // Tested before the halves, since this pixel would otherwise be red; its own colour tells a
    // top-left key from a red or blue one.
    if (x == 0 && y == 0) return 0x00FF00;
    return x < 4 ? 0xFF0000 : 0x0000FF;
}
constexpr std::uint32_t Red565 = 0xF800, Blue565 = 0x001F, Green565 = 0x07E0;

class ObjectsTest : public DrawTest {
protected:
    // The screen is opened before any test body runs, so a test that needs another pixel layout
    // must close it and open it again.
    void SetUp() override {
        DrawTest::SetUp();
        OpenScreen(false);
        AddBitmapResource("HALVES", 8, 4, Halves);
    }
    // The text is complete only after EndCapture, so checks on it follow the call, while checks on
    // return values sit inside the action.
    std::string ErrorsOf(const std::function<void()>& action) {
        BeginCapture();
        action();
        return EndCapture();
    }
};

// The first load gets slot 2 and the second slot 3. Releasing 2 empties its name, which marks the
// slot free, so the third load returns 2 again although 3 is still taken.
TEST_F(ObjectsTest, LoadsAResourceIntoTheLowestFreeSlot) {
    int n = elDraw::LoadObject("HALVES", 2);
    ASSERT_EQ(n, 2);
    EXPECT_STREQ(ObjectTable[n].Name, "HALVES");
    EXPECT_EQ(SurfaceWidth(ObjectTable[n].Surface), 8);
    EXPECT_EQ(SurfaceHeight(ObjectTable[n].Surface), 4);
    // Pixel (1, 1) avoids the green corner, and (6, 3) lies in the right half of the last row.
    EXPECT_EQ(PixelAt(ObjectTable[n].Surface, 1, 1), Red565);
    EXPECT_EQ(PixelAt(ObjectTable[n].Surface, 6, 3), Blue565);
    EXPECT_EQ(ObjectTable[n].Key, 0);
    EXPECT_EQ(elDraw::LoadObject("HALVES", 2), 3);
    elDraw::ReleaseObject(2);
    EXPECT_EQ(ObjectTable[2].Name[0], '\0');
    EXPECT_EQ(elDraw::LoadObject("HALVES", 2), 2);
}

TEST_F(ObjectsTest, FileInTheProgramFolderWins) {
    // Resource and file share a name but not a size: 8 x 4 against 2 x 2. A width of 2 therefore
    // proves that the file was taken.
    AddBitmapResource("FILEFIRST", 8, 4, Halves);
    std::string path = std::string(elSystem::ProgramDir(0)) + "FILEFIRST";
    auto bytes = MakeBmp(2, 2, [](int, int) { return 0x00FF00u; });
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    int n = elDraw::LoadObject("FILEFIRST", 2);
    // Deleted before the assertions, so a failed one leaves no file behind to shadow the resource.
    std::remove(path.c_str());
    ASSERT_EQ(n, 2);
    EXPECT_EQ(SurfaceWidth(ObjectTable[n].Surface), 2);
    EXPECT_EQ(PixelAt(ObjectTable[n].Surface, 1, 1), Green565);
}

// Files next to the program as a Windows game names them: a backslash between
// folders, letters in another case. Names of this process only, since the
// test programs share their folder.
TEST_F(ObjectsTest, FilesAsAWindowsProgramNamesThem) {
    const std::string folder = elSystem::ProgramDir(0), id = std::to_string(getpid());
    // Each pair is the name on disk, then the name asked for. The first differs in the separator,
    // the second in letter case, the third in both.
    const std::string names[][2] = {{"gfx" + id + "/pic.bmp", "gfx" + id + "\\pic.bmp"},
                                    {"UP" + id + ".BMP", "up" + id + ".bmp"},
                                    {"Gfx" + id + "/Sub/Pic.Bmp", "GFX" + id + "\\sub\\pic.BMP"}};
    auto bytes = MakeBmp(2, 2, [](int, int) { return 0x00FF00u; });
    for (const auto& name : names) {
        std::filesystem::create_directories(std::filesystem::path(folder + name[0]).parent_path());
        std::FILE* f = std::fopen((folder + name[0]).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        int n = elDraw::LoadObject(name[1].c_str(), 2);
        // The objects are not released between rounds, so the number rises and only its lower
        // bound is checked.
        ASSERT_GE(n, 2) << name[1];
        EXPECT_EQ(PixelAt(ObjectTable[n].Surface, 1, 1), Green565);
    }
    for (const std::string& made : {"gfx" + id, "UP" + id + ".BMP", "Gfx" + id})
        std::filesystem::remove_all(folder + made);
}

// A FIFO, a folder or a device where a picture is expected is a file that
// cannot be opened; nothing waits.
TEST_F(ObjectsTest, PictureThatIsNoFileIsNotLoaded) {
    const std::string folder = elSystem::ProgramDir(0), id = std::to_string(getpid());
    ASSERT_EQ(mkfifo((folder + "fifo" + id).c_str(), 0600), 0);
    std::filesystem::create_directory(folder + "dir" + id);
    std::filesystem::create_symlink("/dev/zero", folder + "zero" + id);
    // Opening a FIFO for reading waits for a writer, and /dev/zero has no end. Should a load hang
    // on either, SIGALRM ends the process after 20 seconds; alarm(0) below cancels it.
    alarm(20);
    for (const char* kind : {"fifo", "dir", "zero"}) {
        std::string shown = ErrorsOf([&] { EXPECT_EQ(elDraw::LoadObject((kind + id).c_str(), 2), 0); });
        EXPECT_NE(shown.find(U8(u8"elDraw::LoadObject : BMPファイルを読み込めません")), std::string::npos) << kind;
        // This deletes the symbolic link itself, not the device it points to.
        std::filesystem::remove(folder + kind + id);
    }
    alarm(0);
}

// 30 characters is the longest name taken; 31 is refused by load and swap alike. The refusal
// leaves the table alone: slot 3 stays free and object 2 keeps its old name.
TEST_F(ObjectsTest, NameLengthLimit) {
    std::string thirty(30, 'A');
    AddBitmapResource(thirty.c_str(), 2, 2, [](int, int) { return 0u; });
    EXPECT_EQ(elDraw::LoadObject(thirty.c_str(), 2), 2);
    std::string shown = ErrorsOf([] {
        EXPECT_EQ(elDraw::LoadObject(std::string(31, 'A').c_str(), 2), 0);
        EXPECT_EQ(elDraw::SwapObject(std::string(31, 'A').c_str(), 2, 2), 0);
    });
    EXPECT_NE(shown.find(U8(u8"elDraw::LoadObject : ファイル名またはリソース名が長すぎます")),
              std::string::npos);
    EXPECT_NE(shown.find(U8(u8"elDraw::SwapObject : ファイル名またはリソース名が長すぎます")),
              std::string::npos);
    EXPECT_EQ(ObjectTable[3].Name[0], '\0');
    EXPECT_EQ(std::string(ObjectTable[2].Name), thirty);
}

TEST_F(ObjectsTest, FullTableRefusesLoadAndCreate) {
    // A first character other than zero is enough to mark a slot as taken, so the table can be
    // filled without surfaces. The marks are removed at the end because the table outlives the
    // test.
    for (int i = 2; i < elDraw::ObjectCount; ++i) ObjectTable[i].Name[0] = 'x';
    std::string shown = ErrorsOf([] {
        EXPECT_EQ(elDraw::LoadObject("HALVES", 2), 0);
        EXPECT_EQ(elDraw::CreateObject(8, 8, 2), 0);
    });
    EXPECT_NE(shown.find(U8(u8"elDraw::LoadObject : オブジェクト数が多すぎます")), std::string::npos);
    EXPECT_NE(shown.find(U8(u8"elDraw::CreateObject : オブジェクト数が多すぎます")),
              std::string::npos);
    for (int i = 2; i < elDraw::ObjectCount; ++i) ObjectTable[i].Name[0] = '\0';
}

// A failed load returns 0 but leaves its name in slot 2 with no surface. Release does not free
// such a slot; a later swap with a bitmap that exists fills it.
TEST_F(ObjectsTest, MissingBitmapKeepsTheSlotTaken) {
    std::string shown = ErrorsOf([] {
        EXPECT_EQ(elDraw::LoadObject("NOWHERE", 2), 0);
        EXPECT_EQ(elDraw::SwapObject("NOWHERE", 2, 2), 0);
    });
    EXPECT_NE(shown.find(U8(u8"elDraw::LoadObject : BMPファイルを読み込めません")), std::string::npos);
    EXPECT_NE(shown.find(U8(u8"elDraw::SwapObject : BMPファイルを読み込めません")), std::string::npos);
    EXPECT_STREQ(ObjectTable[2].Name, "NOWHERE");
    EXPECT_EQ(ObjectTable[2].Surface, nullptr);
    elDraw::ReleaseObject(2);  // no surface: left as it is
    EXPECT_STREQ(ObjectTable[2].Name, "NOWHERE");
    EXPECT_EQ(elDraw::Put(0, 0, 2, 0, 0, 4, 4), DDERR_INVALIDPARAMS);  // draws nothing
    EXPECT_EQ(elDraw::SwapObject("HALVES", 2, 2), 1);
    EXPECT_NE(ObjectTable[2].Surface, nullptr);
}

// Each error report is also one line on standard error in UTF-8, naming the
// file or resource where the call has one; the box keeps its own text.
TEST_F(ObjectsTest, ErrorReportsAlsoGoToStandardErrorWithTheName) {
    const int held = elDraw::LoadObject("HALVES", 2);
    const std::string longName(40, 'n');
    const struct {
        std::function<void()> fail;
        const char8_t *line, *box;
    } cases[] = {
        {[] { elDraw::LoadObject("ship.bmp", 2); }, u8"elDraw::LoadObject: BMPファイルを読み込めません: ship.bmp",
         u8"elDraw::LoadObject : BMPファイルを読み込めません"},
        {[] { elDraw::LoadObject("船.bmp", 2); }, u8"elDraw::LoadObject: BMPファイルを読み込めません: 船.bmp",
         u8"elDraw::LoadObject : BMPファイルを読み込めません"},
        {[&] { elDraw::LoadObject(longName.c_str(), 2); },
         u8"elDraw::LoadObject: ファイル名またはリソース名が長すぎます: nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn",
         u8"elDraw::LoadObject : ファイル名またはリソース名が長すぎます"},
        {[&] { elDraw::SwapObject("gone.bmp", held, 2); }, u8"elDraw::SwapObject: BMPファイルを読み込めません: gone.bmp",
         u8"elDraw::SwapObject : BMPファイルを読み込めません"},
        {[] { elSound::LoadObject("boom.wav", 1); }, u8"elSound::LoadObject: WAVEリソースが見つかりません: boom.wav",
         u8"elSound::LoadObject : WAVEリソースが見つかりません"},
        {[] { elSystem::SetWait(11, 5); }, u8"elSystem::SetWait: ウェイトNoが範囲外です",
         u8"elSystem::SetWait : ウェイトNoが範囲外です"},
    };
    ASSERT_EQ(elSound::SoundAvailable, 1);
    for (const auto& c : cases) {
        const std::string said = ErrorsOf(c.fail);
        EXPECT_EQ(said, U8(c.line) + "\n" + std::string(pf::ProgramName()) + ": message box \"" +
                            U8(u8"エラー発生") + "\": " + U8(c.box) + "\n");
    }
}

TEST_F(ObjectsTest, CreateGivesOneLineMore) {
    int n = elDraw::CreateObject(640, 480, 2);
    ASSERT_EQ(n, 2);
    EXPECT_STREQ(ObjectTable[n].Name, "*");
    EXPECT_EQ(SurfaceWidth(ObjectTable[n].Surface), 640);
    // The extra line is in the height only: 480 asked for, 481 made.
    EXPECT_EQ(SurfaceHeight(ObjectTable[n].Surface), 481);
    pf::FailDisplayCall(pf::DisplayCall::CreateSurface);
    std::string shown = ErrorsOf([] { EXPECT_EQ(elDraw::CreateObject(8, 8, 2), 0); });
    EXPECT_NE(shown.find(U8(u8"elDraw::CreateObject : スプライトを作成できません")),
              std::string::npos);
    // The name is there even though the surface could not be made, so a failed creation also keeps
    // its slot.
    EXPECT_STREQ(ObjectTable[3].Name, "*");
}

TEST_F(ObjectsTest, PlacementTwoIsTheDefault) {
    auto inSystem = [](int n) {
        DDSURFACEDESC desc{};
        desc.dwSize = sizeof desc;
        ObjectTable[n].Surface->GetSurfaceDesc(&desc);
        return (desc.ddsCaps.dwCaps & DDSCAPS_SYSTEMMEMORY) != 0;
    };
    // Placement 2 keeps the surface out of system memory, while 1 and 0 both put it there.
    EXPECT_FALSE(inSystem(elDraw::CreateObject(4, 4, 2)));
    EXPECT_TRUE(inSystem(elDraw::CreateObject(4, 4, 1)));
    EXPECT_TRUE(inSystem(elDraw::LoadObject("HALVES", 0)));
}

// An object's key exists twice: Key in the table holds a COLORREF, or -1 for the top-left pixel,
// and the surface holds the raw pixel value. The key setting in force at load time decides both,
// and choosing a colour switches the top-left setting off.
TEST_F(ObjectsTest, KeySettings) {
    elDraw::SetKeyTopLeft();
    int topLeft = elDraw::LoadObject("HALVES", 2);
    EXPECT_EQ(ObjectTable[topLeft].Key, -1);
    elDraw::SetKeyColor(0x0000FF);  // red as a COLORREF
    EXPECT_EQ(elDraw::KeyTopLeft, 0);
    int red = elDraw::LoadObject("HALVES", 2);
    EXPECT_EQ(ObjectTable[red].Key, 0x0000FF);
    auto keyOf = [](int n) {
        DDCOLORKEY key{};
        ObjectTable[n].Surface->GetColorKey(DDCKEY_SRCBLT, &key);
        return key.dwColorSpaceLowValue;
    };
    EXPECT_EQ(keyOf(topLeft), Green565);
    EXPECT_EQ(keyOf(red), Red565);
    elDraw::SetObjectKey(red, 0xFFFFFF);
    EXPECT_EQ(keyOf(red), 0xFFFFu);
    EXPECT_EQ(ObjectTable[red].Key, 0xFFFFFF);
    // The first argument receives the key of the second, on the surface only: topLeft now has
    // 0xFFFF there while its table entry still says -1.
    elDraw::CopyObjectKey(topLeft, red);
    EXPECT_EQ(keyOf(topLeft), 0xFFFFu);
    EXPECT_EQ(ObjectTable[topLeft].Key, -1);
    // The key is taken from the corner pixel, so it is green again whatever was set before.
    elDraw::SetObjectKeyTopLeft(red);
    EXPECT_EQ(keyOf(red), Green565);
    EXPECT_EQ(ObjectTable[red].Key, -1);
}

TEST_F(ObjectsTest, ColorToPixelLeavesTheTopLeftPixel) {
    int n = elDraw::LoadObject("HALVES", 2);
    IDirectDrawSurface* s = ObjectTable[n].Surface;
    EXPECT_EQ(elDraw::ColorToPixel(s, 0), 0u);
    EXPECT_EQ(elDraw::ColorToPixel(s, 0xFFFFFF), 0xFFFFu);
    // CLR_INVALID asks for the pixel already in the corner instead of converting a colour.
    EXPECT_EQ(elDraw::ColorToPixel(s, CLR_INVALID), Green565);
    EXPECT_EQ(PixelAt(s, 0, 0), Green565);
    pf::SetLockStillDrawing(3);
    EXPECT_EQ(elDraw::ColorToPixel(s, 0xFFFFFF), 0xFFFFu);
    pf::FailDisplayCall(pf::DisplayCall::Lock);
    // A failed lock gives 0xFFFFFFFF, which a 16-bit white of 0xFFFF cannot be mistaken for. A
    // surface that is merely busy, as above, still gives the right value.
    EXPECT_EQ(elDraw::ColorToPixel(s, 0xFFFFFF), 0xFFFFFFFFu);
}

TEST_F(ObjectsTest, ColorToPixelOn24Bits) {
    // SetUp has already opened a 16-bit screen, so it is closed and opened again under the new
    // layout.
    elDraw::CloseScreen();
    pf::SetDisplayLayout(pf::PixelLayout::Rgb888);
    OpenScreen(false);
    int n = elDraw::CreateObject(1, 1, 2);
    // A COLORREF has red in its low byte: 0x102030 is red 0x30, green 0x20, blue 0x10, which an
    // 888 pixel holds as 0x302010.
    EXPECT_EQ(elDraw::ColorToPixel(ObjectTable[n].Surface, 0x102030), 0x302010u);
}

TEST_F(ObjectsTest, LostSurfacesComeBack) {
    elDraw::SetKeyColor(0x0000FF);
    int image = elDraw::LoadObject("HALVES", 1);
    elDraw::SetKeyTopLeft();
    int keyed = elDraw::LoadObject("HALVES", 2);
    int made = elDraw::CreateObject(8, 8, 2);
    IDirectDrawSurface* madeSurface = ObjectTable[made].Surface;
    FillSurface(madeSurface, 0x1234);
    FillSurface(ObjectTable[0].Surface, 0x4321);
    // A value that no loaded object uses, so the checks at the end can tell that the reload
    // changed the setting.
    elDraw::SetKeyColor(0);

    pf::LoseAllSurfaces();
    // The call still reports the loss, but by the time it returns the surfaces are usable again,
    // so the caller only has to draw once more.
    EXPECT_EQ(elDraw::Put(0, 0, image, 0, 0, 8, 4), DDERR_SURFACELOST);
    for (int n : {0, 1, image, keyed, made})
        EXPECT_EQ(ObjectTable[n].Surface->IsLost(), DD_OK) << n;
    EXPECT_EQ(elDraw::Display.Back->IsLost(), DD_OK);
    EXPECT_EQ(PixelAt(ObjectTable[image].Surface, 6, 1), Blue565);
    EXPECT_EQ(ObjectTable[image].Key, 0x0000FF);
    EXPECT_EQ(ObjectTable[keyed].Key, -1);
    DDCOLORKEY key{};
    ObjectTable[keyed].Surface->GetColorKey(DDCKEY_SRCBLT, &key);
    EXPECT_EQ(key.dwColorSpaceLowValue, Green565);
    // Created objects and the work objects are restored, not redrawn.
    EXPECT_EQ(ObjectTable[made].Surface, madeSurface);
    EXPECT_NE(PixelAt(madeSurface, 1, 1), 0x1234u);
    EXPECT_NE(PixelAt(ObjectTable[0].Surface, 1, 1), 0x4321u);
    // The object reloaded last has Key -1, which has the same bits as CLR_INVALID, 0xFFFFFFFF.
    EXPECT_EQ(elDraw::KeyColor, CLR_INVALID);  // the last reloaded key
    EXPECT_EQ(elDraw::KeyTopLeft, 0);
}

}  // namespace
