// The viewport wipe.
#include "draw_support.h"
#include "el/system/clock.h"

using namespace drawtest;
using elDraw::ClipRect;

namespace {

// Drives the viewport wipe, which opens or closes the view by moving the edges of the shared
// ClipRect. StartWipe sets the starting shape and makes WipeState positive, and each StepWipe then
// moves the edges until the wipe ends. An opening ends with state 0 and WipeOpened set, a closing
// with state -1 and WipeClosed set. SetUp gives every test the full view and a zero FrameDelta, so
// steps have their smallest size.
class WipeTest : public DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        elDraw::SetClip(0, 0, 640, 480);
        elSystem::FrameDelta = 0;
    }
    // Steps until the wipe stops running; the count of steps.
    int RunToEnd(int limit = 2000) {
        int steps = 0;
        // Both end states, 0 and -1, stop the loop. The limit is for a wipe that never ends; at
        // one pixel a step, even 640 columns need far fewer than 2000 steps.
        while (elDraw::WipeState > 0 && steps < limit) {
            elDraw::StepWipe();
            ++steps;
        }
        return steps;
    }
    static std::vector<int> Clip() {
        return {ClipRect.left, ClipRect.top, ClipRect.right, ClipRect.bottom};
    }
};

TEST_F(WipeTest, OpeningTypeOneMovesTheTopEdge) {
    ASSERT_EQ(elDraw::StartWipe(0, 1, 0, 0), 1);
    EXPECT_EQ(ClipRect.top, 480);
    EXPECT_EQ(elDraw::StepWipe(), 1);
    EXPECT_EQ(ClipRect.top, 479);
    elSystem::FrameDelta = 0.05f;
    elDraw::WipeSpeed = 100;
    elDraw::StepWipe();
    // A step is one pixel plus speed times frame time: 1 + 100 * 0.05 = 6, and 479 - 6 = 473.
    EXPECT_EQ(ClipRect.top, 473);
}

TEST_F(WipeTest, ClosingTypeFiveMeetsInTheMiddle) {
    ASSERT_EQ(elDraw::StartWipe(1, 5, 0, 0), 1);
    EXPECT_EQ(Clip(), (std::vector<int>{0, 0, 640, 480}));
    elDraw::StepWipe();
    EXPECT_EQ(ClipRect.top, 1);
    EXPECT_EQ(ClipRect.bottom, 479);
    // One step was made above, hence the + 1. Both edges move a pixel at a time and meet after 480
    // / 2 = 240 steps.
    EXPECT_EQ(RunToEnd() + 1, 240);
    EXPECT_EQ(ClipRect.top, 240);
    EXPECT_EQ(ClipRect.bottom, 240);
    EXPECT_EQ(elDraw::WipeState, -1);
    EXPECT_EQ(elDraw::WipeClosed, 1);
    EXPECT_EQ(elDraw::StepWipe(), 0);
}

TEST_F(WipeTest, StartRefusedWhileRunning) {
    elDraw::StartWipe(1, 3, 0, 0);
    elDraw::StepWipe();
    std::vector<int> before = Clip();
    EXPECT_EQ(elDraw::StartWipe(0, 2, 5, 0), 0);
    EXPECT_EQ(Clip(), before);
    EXPECT_EQ(elDraw::WipeType, 3);
}

TEST_F(WipeTest, HideViewThenOpen) {
    elDraw::HideView();
    EXPECT_EQ(Clip(), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(elDraw::WipeState, -1);
    ASSERT_EQ(elDraw::StartWipe(0, 6, 0, 0), 1);
    EXPECT_EQ(Clip(), (std::vector<int>{320, 0, 320, 480}));
    // HideView empties the clip, but the full rectangle is kept in SavedClipRect for the opening
    // to return to.
    EXPECT_EQ(elDraw::SavedClipRect.right, 640);
}

// Every type opens to the full view and closes to a shape that draws nothing.
struct TypeCase {
    // The band is the length left to types 8 and 9 at their closed end: 100 around the centre x
    // 320 gives 270 to 370, and around y 240 gives 190 to 290.
    int type, band;
    std::vector<int> start;   // opening start shape
    std::vector<int> closed;  // shape after closing
};

TEST_F(WipeTest, EveryTypeOpensAndCloses) {
    const TypeCase cases[] = {
        {1, 0, {0, 480, 640, 480}, {0, 480, 640, 480}},
        {2, 0, {0, 0, 640, 0}, {0, 0, 640, 0}},
        {3, 0, {640, 0, 640, 480}, {640, 0, 640, 480}},
        {4, 0, {0, 0, 0, 480}, {0, 0, 0, 480}},
        {5, 0, {0, 240, 640, 240}, {0, 240, 640, 240}},
        {6, 0, {320, 0, 320, 480}, {320, 0, 320, 480}},
        {7, 0, {320, 240, 320, 240}, {320, 240, 320, 240}},
        {8, 100, {270, 240, 370, 240}, {270, 240, 370, 240}},
        {9, 100, {320, 190, 320, 290}, {320, 190, 320, 290}},
    };
    for (const TypeCase& c : cases) {
        // The previous row ended closed, so view and state are reset before the next opening.
        elDraw::SetClip(0, 0, 640, 480);
        elDraw::WipeState = 0;
        ASSERT_EQ(elDraw::StartWipe(0, c.type, 0, c.band), 1);
        EXPECT_EQ(Clip(), c.start) << c.type;
        RunToEnd();
        EXPECT_EQ(elDraw::WipeState, 0) << c.type;
        EXPECT_EQ(elDraw::WipeOpened, 1) << c.type;
        EXPECT_EQ(Clip(), (std::vector<int>{0, 0, 640, 480})) << c.type;

        // No reset here: the closing starts from the full view and state 0 that the opening left.
        ASSERT_EQ(elDraw::StartWipe(1, c.type, 0, c.band), 1);
        EXPECT_EQ(elDraw::WipeOpened, 0);
        RunToEnd();
        EXPECT_EQ(elDraw::WipeState, -1) << c.type;
        EXPECT_EQ(elDraw::WipeClosed, 1) << c.type;
        EXPECT_EQ(Clip(), c.closed) << c.type;
    }
}

TEST_F(WipeTest, TypeZeroPicksOneToNine) {
    ASSERT_EQ(elDraw::StartWipe(1, 0, 0, 0), 1);
    // WipeType holds the type that was picked, not the 0 passed in.
    EXPECT_GE(elDraw::WipeType, 1);
    EXPECT_LE(elDraw::WipeType, 9);
}

TEST_F(WipeTest, UnknownTypeRunsWithoutChange) {
    ASSERT_EQ(elDraw::StartWipe(0, 12, 0, 0), 1);
    // The wipe never finishes, so RunToEnd returns its limit.
    EXPECT_EQ(RunToEnd(50), 50);
    EXPECT_EQ(Clip(), (std::vector<int>{0, 0, 640, 480}));
    EXPECT_EQ(elDraw::WipeState, 1);
}

}  // namespace
