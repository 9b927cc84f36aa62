// Picture sources: the RESET press draws, its click rebuilds, the title picture
// builds the first board, and a dropped file becomes the puzzle picture.
#include "ModelFixture.h"

namespace quillorn::testing {
namespace {

// The whole prompt a failed drop must show, compared as one string, so any change to its wording
// or spacing fails the test.
const char* const kLoadError =
    "Error Loading Image.  If you are trying to drag this image from a web page, try Right-Clicking the mouse over "
    "the image and saving the image to your hard drive first.  You may then drag it onto Quillorn from there!";

// Registers three readable pictures with the fake platform; any other dropped path is unknown to
// it and cannot be read.
class PictureSourcesTest : public ModelFixture {
protected:
    PictureSourcesTest() {
        platform.files["/pics/ok.png"] = std::make_shared<FakePicture>("ok", 400, 300);
        // 2000 pixels wide is readable and within the cell limit, but its board would be wider
        // than the fixture's screen.
        platform.files["/pics/wide.png"] = std::make_shared<FakePicture>("wide", 2000, 300);
        // Five columns of 2185 pixels each, one pixel over the 2184-pixel cell limit tested in
        // RebuildTest.
        platform.files["/pics/huge-cells.png"] = std::make_shared<FakePicture>("huge-cells", 5 * 2185, 100);
    }

    // Everything a failed drop must leave as it was.
    struct Snapshot {
        PicturePtr clip, overlay, tile0;
        std::vector<int> cells;
        std::int32_t moves;
        std::int16_t inPlay, shuffling, soundOn;
        std::string caption;
        Twips width;
        bool titleVisible;
        friend bool operator==(const Snapshot&, const Snapshot&) = default;
    };
    // A failed drop counts as changing nothing only if every field compares equal, down to the
    // caption text, the window width and the title's visibility.
    Snapshot snapshot() const {
        return {form.PictureClip1().picture(), form.Picture3().Picture(), form.Picture1(0).Picture(), cells(),
                form.Moves, form.InPlay, form.Shuffling, form.SoundOn, form.Label2().Caption(), form.Width(),
                form.Picture4().Visible()};
    }
};

// Starts a game and makes one shift, so Moves is 1. Then each press, whatever the mouse button,
// must put the drawn built-in picture into the clip component without rebuilding. The cells,
// Moves, InPlay and the overlay stay as they were, and no sound plays.
TEST_F(PictureSourcesTest, APressOfAnyButtonDrawsAndOnlyTheClickRebuilds) {
    form.Command1_Click();
    form.InPlay = -1;
    click(5);
    const auto before = cells();
    for (MouseButton button : {MouseButton::Right, MouseButton::Middle, MouseButton::Left}) {
        // Each pass refills the script with one number, so each press makes exactly one draw; 0.75
        // lies in the castle range [0.5, 1).
        random.numbers = {0.75f};
        platform.waves.clear();
        form.raiseMouseDown(form.Command(1), button);
        EXPECT_EQ(form.PictureClip1().picture(), form.Picture6().Picture());
        EXPECT_EQ(cells(), before);
        EXPECT_EQ(form.Moves, 1);
        EXPECT_EQ(form.InPlay, -1);
        EXPECT_TRUE(platform.waves.empty());
        // The overlay still holds the tower the board was built from, which shows the press did
        // not rebuild.
        EXPECT_EQ(tagOf(form.Picture3().Picture()), "tower");
    }
    // Keeping the count lets the next check prove that the click made no draw of its own.
    const int draws = random.draws;
    click(1);  // a click alone, as from the keyboard: rebuilds without a draw
    EXPECT_EQ(random.draws, draws);
    // The rebuild cuts its tiles from the castle the presses left in the clip, and it resets the
    // count.
    EXPECT_EQ(tagOf(form.Picture1(3).Picture()), "castle#3");
    EXPECT_EQ(form.Moves, 0);
}

// Clicking the visible title hides it and builds the first board from the start-up tower, with no
// draw beyond the one made at load.
TEST_F(PictureSourcesTest, TheTitlePictureBuildsTheFirstBoardFromTheStartUpPicture) {
    form.raiseClick(form.Picture4());
    EXPECT_FALSE(form.Picture4().Visible());
    EXPECT_EQ(tagOf(form.Picture1(0).Picture()), "tower#0");
    EXPECT_EQ(random.draws, 1);
    // Hidden controls get no clicks, so the sounds heard stay the start-up "intro" and the one
    // "but" of the first rebuild.
    form.raiseClick(form.Picture4());  // hidden now: takes no clicks
    EXPECT_EQ(platform.waveNames(), (std::vector<std::string>{"intro", "but"}));
}

// Drops on the title, on a tile box, on the window itself (a null target) and on a button all
// behave alike. Only the first of the two listed files is read: the second is missing, yet no
// error shows.
TEST_F(PictureSourcesTest, ADropOnTheWindowATileOrTheTitleBuildsFromTheFirstFileOnly) {
    struct Case {
        const char* target;  // "" for the window itself
        int index;
    };
    for (const Case& c : {Case{"Picture4", -1}, Case{"Picture1", 17}, Case{"", -1}, Case{"Command9", -1}}) {
        SCOPED_TRACE(c.target);
        Control* target = *c.target ? &form.control(c.target, c.index) : nullptr;
        form.raiseDragDrop(target, DropData{{"/pics/ok.png", "/pics/missing.png"}});
        EXPECT_EQ(tagOf(form.PictureClip1().picture()), "ok");
        EXPECT_EQ(tagOf(form.Picture1(24).Picture()), "ok#24");
        EXPECT_EQ(tagOf(form.Picture3().Picture()), "ok");
        EXPECT_TRUE(platform.messages.empty());
        // Restores a built-in picture and rebuilds, so the next case starts from a board that was
        // not cut from "ok", and its "ok" tags can only come from its own drop.
        form.PickBuiltInPicture();
        form.Command1_Click();
    }
}

// One shift makes Moves nonzero and moves the board off the solved order, so the snapshot has
// state that a failed drop could visibly disturb.
TEST_F(PictureSourcesTest, AFailedDropShowsTheLoadErrorAndChangesNothing) {
    form.Command1_Click();
    form.InPlay = -1;
    click(10);
    const Snapshot before = snapshot();
    // An unknown file; an empty file list; an unknown file listed before a readable one, which
    // shows that only the first file is tried; and a web address the fake platform has no file
    // for.
    const DropData drops[] = {{{"/pics/missing.png"}}, {{}}, {{"/pics/missing.png", "/pics/ok.png"}},
                              {{"https://example.org/a.png"}}};
    for (const DropData& drop : drops) {
        platform.messages.clear();
        platform.waves.clear();
        form.raiseDragDrop(&form.Picture1(3), drop);
        ASSERT_EQ(platform.messages.size(), 1u);
        EXPECT_EQ(platform.messages[0].prompt, kLoadError);
        EXPECT_EQ(platform.messages[0].title, "Sorry!");
        EXPECT_EQ(platform.messages[0].icon, MessageIcon::Stop);
        EXPECT_TRUE(platform.waves.empty());
        EXPECT_TRUE(snapshot() == before);
    }
}

// A picture too wide for the screen gets the "too large" message instead of the load error, and a
// built-in picture takes its place.
TEST_F(PictureSourcesTest, ATooWidePictureIsReplacedByABuiltInOneWithoutALoadError) {
    // 0.8 is at least one half, so the replacement drawn is the castle, Picture6.
    random.numbers = {0.8f};
    form.raiseDragDrop(nullptr, DropData{{"/pics/wide.png"}});
    EXPECT_EQ(messageTitles(), std::vector<std::string>{"Sorry!"});
    EXPECT_EQ(platform.messages[0].prompt, "Image is too large to use.");
    EXPECT_EQ(form.PictureClip1().picture(), form.Picture6().Picture());
    // 9445 twips is the window width of a board cut from a built-in picture.
    EXPECT_EQ(form.Width(), 9445_tw);
}

// Neither a picture too large to decode nor one whose cells exceed the tile-size
// limit may stay in the component, where every later rebuild would fail on it.
TEST_F(PictureSourcesTest, APictureNoBoardCanShowIsReplacedByABuiltInOne) {
    // This path is known to the platform, but decoding it fails as too large.
    platform.tooLargeFiles.insert("/pics/too-large-to-decode.png");
    for (const char* file : {"/pics/huge-cells.png", "/pics/too-large-to-decode.png"}) {
        SCOPED_TRACE(file);
        platform.messages.clear();
        // 0.2 is below one half, so the replacement is the tower, Picture5.
        random.numbers = {0.2f};
        form.raiseDragDrop(&form.Picture4(), DropData{{file}});
        ASSERT_EQ(platform.messages.size(), 1u);
        EXPECT_EQ(platform.messages[0].prompt, "Image is too large to use.");
        EXPECT_EQ(form.PictureClip1().picture(), form.Picture5().Picture());
        EXPECT_EQ(tagOf(form.Picture1(24).Picture()), "tower#24");
        EXPECT_EQ(form.Width(), 9445_tw);
        // A board was built from the replacement, so the title on which the drop landed is hidden.
        EXPECT_FALSE(form.Picture4().Visible());

        platform.messages.clear();
        // This passes only because the clip component no longer holds the refused picture.
        form.Command1_Click();  // a later rebuild without a trap works
        EXPECT_TRUE(platform.messages.empty());
    }
}

}  // namespace
}  // namespace quillorn::testing
