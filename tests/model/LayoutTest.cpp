// Layout: a 7 by 7 grid of tile-sized cells 100 twips in from the client corner,
// the side buttons right of it, and the window sized and centred around it.
#include "ModelFixture.h"

namespace quillorn::testing {
namespace {

class LayoutTest : public ModelFixture {
protected:
    // Builds with a picture whose cells are the given number of pixels.
    void buildWithCells(int cellWidth, int cellHeight) {
        // A picture five cells wide and high makes each cell exactly the given number of pixels.
        // Each pixel counts as 15 twips.
        form.PictureClip1().setPicture(std::make_shared<FakePicture>("drop", 5 * cellWidth, 5 * cellHeight));
        form.Command1_Click();
    }

    void expectBounds(const Control& control, float left, float top, float width, float height) {
        SCOPED_TRACE(control.name() + (control.index() >= 0 ? "(" + std::to_string(control.index()) + ")" : ""));
        EXPECT_EQ(control.Left(), Twips(left));
        EXPECT_EQ(control.Top(), Twips(top));
        EXPECT_EQ(control.Width(), Twips(width));
        EXPECT_EQ(control.Height(), Twips(height));
    }

    // Every control by the grid rule: grid cell (x, y) at 100 + x W, 100 + y H.
    void expectGrid(float w, float h) {
        // Tiles fill grid cells 1 to 5 in each direction. The buttons sit on the grid's border:
        // row 0 at the top, row 6 at the bottom, column 0 on the left and column 6 on the right.
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 5; ++c) expectBounds(form.Picture1(5 * r + c), 100 + (c + 1) * w, 100 + (r + 1) * h, w, h);
        for (int k = 0; k < 5; ++k) {
            const float left = 100 + (k + 1) * w, top = 100 + (k + 1) * h;
            expectBounds(form.Command(2 + k), left, 100, w, h);
            expectBounds(form.Command(7 + k), left, 100 + 6 * h, w, h);
            expectBounds(form.Command(12 + k), 100, top, w, h);
            expectBounds(form.Command(17 + k), 100 + 6 * w, top, w, h);
        }
    }
};

// The built-in picture's cells are 72 by 54 pixels, which is 1080 by 810 twips. The width is 7 ×
// 1080 + 1885 = 9445 and the height is 7 × 810 + 600 = 6270. The left edge is half the screen's
// spare width, so 2957.5 implies a screen 15360 twips wide.
TEST_F(LayoutTest, ABuiltInPictureGivesTheWorkedExampleExactly) {
    form.Command1_Click();
    const float lefts[] = {1180, 2260, 3340, 4420, 5500};
    const float tops[] = {910, 1720, 2530, 3340, 4150};
    for (int k = 0; k < 5; ++k) {
        for (int j = 0; j < 5; ++j) expectBounds(form.Picture1(5 * j + k), lefts[k], tops[j], 1080, 810);
        expectBounds(form.Command(2 + k), lefts[k], 100, 1080, 810);
        expectBounds(form.Command(7 + k), lefts[k], 4960, 1080, 810);
        expectBounds(form.Command(12 + k), 100, tops[k], 1080, 810);
        expectBounds(form.Command(17 + k), 6580, tops[k], 1080, 810);
    }
    EXPECT_EQ(form.Label2().Left(), 7560_tw);
    EXPECT_EQ(form.Label2().Top(), 0_tw);
    for (int number : {1, 22, 23, 24, 25, 26}) {
        EXPECT_EQ(form.Command(number).Left(), 7760_tw);
        EXPECT_EQ(form.Command(number).Width(), 1335_tw);
    }
    EXPECT_EQ(form.Command(24).Top(), 2760_tw);
    EXPECT_EQ(form.Width(), 9445_tw);
    EXPECT_EQ(form.Height(), 6270_tw);
    EXPECT_EQ(form.Left(), 2957.5_tw);
    EXPECT_EQ(form.Top(), 2625_tw);
    EXPECT_EQ(form.Picture3().Width(), 5400_tw);
    EXPECT_EQ(form.Picture3().Height(), 4050_tw);
}

TEST_F(LayoutTest, TheGridRuleHoldsForAnyTileSize) {
    struct Case {
        int cellWidth, cellHeight;
    };
    // The cases include empty cells and 2184-pixel cells. At 2184 pixels a cell is 32760 twips,
    // which still fits a signed 16-bit value.
    const Case cases[] = {{72, 54}, {13, 91}, {0, 0}, {1, 1}, {2184, 2184}};
    // The widest case needs 7 × 32760 + 1885 = 231205 twips of screen.
    platform.screenW = 300000_tw;  // room for the largest tiles
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cellWidth) + " by " + std::to_string(c.cellHeight));
        buildWithCells(c.cellWidth, c.cellHeight);
        const float w = 15.0f * c.cellWidth, h = 15.0f * c.cellHeight;
        expectGrid(w, h);
        EXPECT_EQ(form.Label2().Left(), Twips(7 * w));
        EXPECT_EQ(form.Command(26).Left(), Twips(7 * w + 200));
        EXPECT_EQ(form.Width(), Twips(7 * w + 1885));
        // The height is the grid plus 600 twips, but never less than 3655.
        EXPECT_EQ(form.Height(), Twips(std::max(7 * h + 600, 3655.0f)));
        EXPECT_EQ(form.Picture3().Width(), Twips(5 * w));
        EXPECT_EQ(form.Picture3().Height(), Twips(5 * h));
    }
    // 100 + 6 × 32760 = 196660.
    EXPECT_EQ(form.Command(17).Left(), 196660_tw);  // the largest value the layout sets
    EXPECT_EQ(form.Command(7).Top(), 196660_tw);
}

TEST_F(LayoutTest, QuitAloneSetsTheLeastHeight) {
    struct Case {
        int cellHeight;
        float height;
    };
    // At 29 pixels the grid gives 7 × 435 + 600 = 3645, so the 3655 floor still applies. At 30
    // pixels it gives 3750, which is above the floor.
    const Case cases[] = {{20, 3655}, {29, 3655}, {30, 3750}};
    for (const Case& c : cases) {
        buildWithCells(20, c.cellHeight);
        EXPECT_EQ(form.Height(), Twips(c.height)) << c.cellHeight;
    }
    // The width is 7 × 300 + 1885 twips for 20-pixel cells.
    EXPECT_EQ(form.Width(), 3985_tw);
}

TEST_F(LayoutTest, CentringKeepsHalfTwipsAndGoesNegativeWhenTaller) {
    platform.screenW = 15361_tw;
    platform.screenH = 4000_tw;
    form.Command1_Click();
    EXPECT_EQ(form.Left(), 2958_tw);
    EXPECT_EQ(form.Top(), -1135_tw);  // 2000 - 6270 / 2: taller than the screen, and kept
    // A window taller than the screen opens no error box.
    EXPECT_TRUE(platform.messages.empty());
}

}  // namespace
}  // namespace quillorn::testing
