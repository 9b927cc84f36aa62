// The rebuild: a fresh solved board from the component's picture, the tile-size
// limit, and the refusal of a window wider than the screen.
#include "ModelFixture.h"

namespace quillorn::testing {
namespace {

// Puts a picture straight into the clip component, which skips the drop path and its size checks.
class RebuildTest : public ModelFixture {
protected:
    void putPicture(const std::string& tag, int width, int height) {
        form.PictureClip1().setPicture(std::make_shared<FakePicture>(tag, width, height));
    }
};

// A game with two shifts is running when RESET is clicked, so every count and flag the rebuild
// must clear has a non-default value.
TEST_F(RebuildTest, ARebuildDuringAGameStartsAFreshSolvedBoardFromTheComponentsPicture) {
    form.Command1_Click();
    form.InPlay = -1;
    click(3);
    click(14);
    platform.waves.clear();
    random.numbers = {0.7f};
    // 0.7 draws the castle, so the rebuild must take its tiles from Picture6 and not from the
    // tower board in play.
    form.PickBuiltInPicture();

    form.Command1_Click();

    // The rebuild makes exactly one sound.
    EXPECT_EQ(platform.waveNames(), std::vector<std::string>{"but"});
    EXPECT_EQ(form.InPlay, 0);
    EXPECT_EQ(form.Moves, 0);
    EXPECT_TRUE(form.Label2().Visible());
    EXPECT_EQ(form.Label2().Caption(), "Movements: 0");
    EXPECT_FALSE(form.Picture4().Visible());
    EXPECT_FALSE(form.Label1().Visible());
    EXPECT_EQ(cells(), solved());
    for (int cell = 0; cell < 25; ++cell)
        EXPECT_EQ(tagOf(form.Picture1(cell).Picture()), "castle#" + std::to_string(cell));
    EXPECT_EQ(form.Picture3().Picture(), form.Picture6().Picture());
    EXPECT_EQ(form.PictureClip1().picture(), form.Picture6().Picture());
    EXPECT_TRUE(platform.messages.empty());
}

// Each tile size is the cell's pixels times 15 and must fit a signed 16-bit value: 15 × 2184 =
// 32760 fits under 32767, while 15 × 2185 = 32775 overflows.
TEST_F(RebuildTest, CellsUpTo2184PixelsFitAndLargerOnesFailAfterTheGameStateIsReset) {
    struct Case {
        int width, height;
        bool fits;
        // Width is set before height. A 5-pixel-wide picture has 1-pixel cells, so its width of 15
        // is already stored when the height overflows; an overflowing width leaves the default of
        // 375.
        float tile0Width;  // the one tile size a failure may already have set
    };
    const Case cases[] = {
        {5 * 2184, 5, true, 32760}, {5, 5 * 2184, true, 15},       {5 * 2185, 5, false, 375},
        {5, 5 * 2185, false, 15},   {5 * 4000, 5 * 4000, false, 375},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " by " + std::to_string(c.height));
        FakePlatform freshPlatform;
        // Fitting cases get a screen wide enough to pass the width test. Failing ones get an
        // ordinary screen, so a missing overflow would show up as a message.
        freshPlatform.screenW = c.fits ? 300000_tw : 15360_tw;  // an over-large picture is also too wide
        ScriptedRandom freshRandom;
        // A fresh form and platform for each case keep one case's partial rebuild out of the next.
        Form1 fresh(freshPlatform, freshRandom);
        fresh.Form_Load();
        // Preset so the check of the caption proves the count was reset before the overflow.
        fresh.Moves = 12;
        fresh.PictureClip1().setPicture(std::make_shared<FakePicture>("big", c.width, c.height));
        const PicturePtr big = fresh.PictureClip1().picture();

        if (c.fits) {
            EXPECT_NO_THROW(fresh.Command1_Click());
            EXPECT_EQ(fresh.Picture3().Picture(), big);
            continue;
        }
        try {
            fresh.Command1_Click();
            ADD_FAILURE() << "no overflow";
        } catch (const RunTimeError& error) {
            EXPECT_EQ(error.kind(), ErrorKind::Overflow);
        }
        EXPECT_EQ(fresh.Label2().Caption(), "Movements: 0");
        EXPECT_TRUE(fresh.Label2().Visible());
        EXPECT_FALSE(fresh.Picture4().Visible());
        // Cell 24 holding 24 shows the grid was reset to the solved order before the overflow.
        EXPECT_EQ(fresh.TileGrid.atCell(24), 24);
        EXPECT_EQ(fresh.Picture1(0).Width(), Twips(c.tile0Width));
        EXPECT_EQ(fresh.Picture1(0).Height(), 375_tw);
        EXPECT_EQ(fresh.Picture1(1).Width(), 375_tw);
        // The overflow comes before the window's outer size is ever set.
        EXPECT_FALSE(fresh.hasOuterGeometry());
        // Unlike a refused drop, a failed rebuild leaves the picture in the component.
        EXPECT_EQ(fresh.PictureClip1().picture(), big);
        EXPECT_TRUE(freshPlatform.messages.empty());  // the limit comes before the width test
    }
}

TEST_F(RebuildTest, AWindowAsWideAsTheScreenPassesAndOneTwipWiderIsRefused) {
    // Cells of 100 pixels are 1500 twips, so the window is 7 × 1500 + 1885 = 12385 twips.
    putPicture("wide", 500, 100);  // W 1500: an outer width of 12385 twips
    platform.screenW = 12385_tw;
    form.Command1_Click();
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(form.Width(), 12385_tw);

    platform.screenW = 12384_tw;
    random.numbers = {0.9f};
    struct Seen {
        Twips width, left;
        std::string tile7;
        PicturePtr overlay;
        Twips overlayWidth;
    } seen;
    const PicturePtr previousOverlay = form.Picture3().Picture();
    // Records the form's state at the moment the message is shown, before OK is pressed.
    platform.onMessage = [&](const ShownMessage&) {
        seen = {form.Width(), form.Left(), tagOf(form.Picture1(7).Picture()), form.Picture3().Picture(),
                form.Picture3().Width()};
    };
    form.Command1_Click();

    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].prompt, "Image is too large to use.");
    EXPECT_EQ(platform.messages[0].title, "Sorry!");
    EXPECT_EQ(platform.messages[0].icon, MessageIcon::Stop);
    // When the message shows, the refused picture's board is already laid out and centred.
    EXPECT_EQ(seen.width, 12385_tw);
    // Centring on a screen one twip narrower gives (12384 − 12385) / 2 = −0.5.
    EXPECT_EQ(seen.left, -0.5_tw);
    EXPECT_EQ(seen.tile7, "wide#7");
    EXPECT_EQ(seen.overlay, previousOverlay);
    // The overlay already has the new width, 5 × 1500, but still shows the previous picture.
    EXPECT_EQ(seen.overlayWidth, 7500_tw);
    // After OK: a built-in picture's board.
    EXPECT_EQ(form.PictureClip1().picture(), form.Picture6().Picture());
    EXPECT_EQ(form.Width(), 9445_tw);
    EXPECT_EQ(form.Picture3().Picture(), form.Picture6().Picture());
    EXPECT_EQ(tagOf(form.Picture1(7).Picture()), "castle#7");
    // One "but" each for the first click, the refused rebuild and the built-in replacement.
    EXPECT_EQ(platform.waveNames(), (std::vector<std::string>{"intro", "but", "but", "but"}));
}

// On a 9000-twip screen even a built-in picture's 9445-twip window is refused. It is shown once
// and kept, so refusal does not loop through replacements.
TEST_F(RebuildTest, OnAScreenTooNarrowForABuiltInPictureTheRefusalShowsOnce) {
    platform.screenW = 9000_tw;
    form.Command1_Click();
    EXPECT_EQ(messageTitles(), std::vector<std::string>{"Sorry!"});
    EXPECT_EQ(form.Width(), 9445_tw);
    EXPECT_EQ(form.Picture3().Picture(), form.PictureClip1().picture());
    EXPECT_EQ(cells(), solved());

    form.Command1_Click();  // the next user action may ask again, once
    EXPECT_EQ(platform.messages.size(), 2u);
}

// Command 25 opens the overlay; a rebuild with a new picture must keep its place and visibility,
// and resize it to the new picture.
TEST_F(RebuildTest, AnOpenOverlayKeepsItsPlaceAndVisibilityThroughARebuild) {
    form.Command1_Click();
    click(25);
    ASSERT_TRUE(form.Picture3().Visible());
    putPicture("small", 100, 100);

    form.Command1_Click();

    EXPECT_TRUE(form.Picture3().Visible());
    EXPECT_EQ(form.Picture3().Left(), 1180_tw);
    EXPECT_EQ(form.Picture3().Top(), 910_tw);
    // 100 pixels at 15 twips per pixel is 1500 twips.
    EXPECT_EQ(form.Picture3().Width(), 1500_tw);
    EXPECT_EQ(tagOf(form.Picture3().Picture()), "small");
}

// The overflow from the keyboard's click is caught and shown as "Sorry!". The caption reset it had
// already made stays, and so does the oversized picture in the clip.
TEST_F(RebuildTest, KeyboardResetOnAnOverLargePictureShowsSorryAndLeavesTheRebuildsEarlySteps) {
    putPicture("huge", 5 * 2185, 50);
    form.raiseClick(form.Command(1));  // keyboard activation: the click alone
    EXPECT_EQ(messageTitles(), std::vector<std::string>{"Sorry!"});
    EXPECT_EQ(platform.messages[0].icon, MessageIcon::Stop);
    EXPECT_EQ(form.Label2().Caption(), "Movements: 0");
    EXPECT_EQ(tagOf(form.PictureClip1().picture()), "huge");
}

}  // namespace
}  // namespace quillorn::testing
