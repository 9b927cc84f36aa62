// HINT lays the whole picture over the board and takes it away; QUIT ends the
// program after its sound; HELP shows the help window modally.
#include "ModelFixture.h"
#include "help_window/Dialog.h"

namespace quillorn::testing {
namespace {

using HintHelpTest = ModelFixture;

// With no board built yet, the hint only plays its button sound. The overlay stays hidden at its
// initial corner.
TEST_F(HintHelpTest, HintOnTheStartScreenOnlySounds) {
    click(25);
    EXPECT_EQ(platform.waveNames().back(), "but");
    EXPECT_FALSE(form.Picture3().Visible());
    EXPECT_EQ(form.Picture3().Left(), 1080_tw);
}

// The overlay covers exactly the 5 by 5 tile area. It starts at tile 0's corner (1180, 910) and is
// five cells of 1080 by 810 twips in size.
TEST_F(HintHelpTest, HintShowsTheWholePictureOverTheBoardThenHidesIt) {
    form.Command1_Click();
    click(25);
    EXPECT_TRUE(form.Picture3().Visible());
    EXPECT_EQ(form.Picture3().Left(), 1180_tw);
    EXPECT_EQ(form.Picture3().Top(), 910_tw);
    EXPECT_EQ(form.Picture3().Width(), 5400_tw);
    EXPECT_EQ(form.Picture3().Height(), 4050_tw);
    EXPECT_EQ(form.Picture3().Picture(), form.PictureClip1().picture());
    click(25);
    EXPECT_FALSE(form.Picture3().Visible());
}

// Rebuilding does not move the overlay. The next hint click moves it, and because it was showing,
// that click hides it. The 100-pixel picture gives 20-pixel cells of 300 twips, so the first tile
// sits at 100 + 300 = 400 twips. A further click shows the overlay again.
TEST_F(HintHelpTest, AfterANewTileSizeHintMovesTheOverlayToTheNewCornerAndHidesIt) {
    form.Command1_Click();
    click(25);
    form.PictureClip1().setPicture(std::make_shared<FakePicture>("small", 100, 100));
    form.Command1_Click();
    EXPECT_EQ(form.Picture3().Left(), 1180_tw);
    click(25);
    EXPECT_FALSE(form.Picture3().Visible());
    EXPECT_EQ(form.Picture3().Left(), 400_tw);
    EXPECT_EQ(form.Picture3().Top(), 400_tw);
    click(25);
    EXPECT_TRUE(form.Picture3().Visible());
}

// Unlike the HINT button, this plays no sound.
TEST_F(HintHelpTest, ClickingTheOverlayHidesItSilently) {
    form.Command1_Click();
    click(25);
    platform.waves.clear();
    form.raiseClick(form.Picture3());
    EXPECT_FALSE(form.Picture3().Visible());
    EXPECT_TRUE(platform.waves.empty());
}

TEST_F(HintHelpTest, QuitSoundsThenEndsTheProgram) {
    platform.waves.clear();
    click(24);
    EXPECT_EQ(platform.waveNames(), std::vector<std::string>{"but"});
    EXPECT_EQ(platform.endRequests, 1);
}

// The help window plays "intro" when it opens and "but" only when OK is pressed. Only OK unloads
// it, and with SoundOn at 0 nothing plays. whileModal runs while the window is shown modally. Each
// case opens it once, which makes three shows in total.
TEST_F(HintHelpTest, HelpPlaysIntroOnOpeningAndButOnOkButNothingOnTheTitleBarClose) {
    struct Case {
        std::int16_t soundOn;
        bool pressOk;
        std::vector<std::string> waves;
    };
    const Case cases[] = {{-1, true, {"intro", "but"}}, {-1, false, {"intro"}}, {0, true, {}}};
    for (const Case& c : cases) {
        form.SoundOn = c.soundOn;
        platform.waves.clear();
        const int unloads = platform.unloads;
        platform.whileModal = [&](Form& dialog) {
            EXPECT_EQ(dialog.control("OKButton").tabIndex, 0);
            if (c.pressOk) dialog.raiseClick(dialog.control("OKButton"));
        };
        click(26);
        EXPECT_EQ(platform.waveNames(), c.waves);
        EXPECT_EQ(platform.unloads, unloads + (c.pressOk ? 1 : 0));
        EXPECT_EQ(form.SoundOn, c.soundOn);
    }
    EXPECT_EQ(platform.modalShows, 3);
}

TEST_F(HintHelpTest, TheHelpWindowCarriesItsTextsExactly) {
    // The sound callback goes through the form's PlaySound, as it does when HELP opens the window.
    Dialog dialog([this](const std::string& wave) { form.PlaySound(wave); }, platform);
    EXPECT_EQ(dialog.caption, "Quillorn - Courtesy of quillorn.example.org");
    EXPECT_EQ(dialog.storedClientWidth, 5850_tw);
    EXPECT_EQ(dialog.storedClientHeight, 4440_tw);
    EXPECT_FALSE(dialog.showInTaskbar);
    struct Text {
        const char* control;
        const char* caption;
    };
    const Text texts[] = {
        {"OKButton", "OK"},
        {"Label1", "Welcome to Quillorn!"},
        {"Label2", "Quillorn follows the same principles as the classic sliding puzzles that most of us remember "
                   "from childhood."},
        {"Label3", "However, we've bent the rules a little bit by removing the empty square we're all accustomed to."},
        {"Label4", "To begin, select a difficulty level: Squire or Knight."},
        {"Label5", "Your puzzle will be shuffled accordingly."},
        {"Label6", "Now use the buttons located around the puzzle to slide each section of the puzzle."},
        {"Label7", "-Every puzzle has a solution."},
        {"Label8", "You can import almost any image into Quillorn.  To do this, simply locate an image file using "
                   "\"My Computer\" or even an Internet Web Page, and drag it onto Quillorn.  Note: Some Internet "
                   "images may need to be saved to your hard drive first."},
        {"Label9", "Quillorn V1.0\nA picture puzzle"},
        {"Label10", "Press 's' to toggle sound."},
    };
    for (const Text& text : texts) EXPECT_EQ(dialog.control(text.control).Caption(), text.caption) << text.control;
    // The count has to match too, so the window has no control beyond those listed.
    EXPECT_EQ(std::size(texts), dialog.controls().size());
    EXPECT_EQ(dialog.control("Label8").Left() + dialog.control("Label8").Width(), 5895_tw);
    // OKButton comes first in the window's controls.
    EXPECT_EQ(dialog.controls().front()->name(), "OKButton");
}

}  // namespace
}  // namespace quillorn::testing
