// The shuffle: one "but", a rebuild, ten lines scrambled silently by counts drawn
// after a reseed each, and a fresh game at count 0.
#include "ModelFixture.h"

namespace quillorn::testing {
namespace {

class ShuffleTest : public ModelFixture {
protected:
    void shuffle(ShuffleLevel level, std::deque<float> numbers) {
        random.numbers = std::move(numbers);
        platform.waves.clear();
        click(level == ShuffleLevel::Squire ? 22 : 23);
    }
};

// Counts the shifts of a shuffle: each one hands a picture to the scratch box once.
struct ShiftCounter : FormObserver {
    explicit ShiftCounter(const Control& box) : scratch(box) {}
    void changed(const Control* control, Property property) override {
        if (control == &scratch && property == Property::Picture) ++shifts;
    }
    const Control& scratch;
    int shifts = 0;
};

TEST_F(ShuffleTest, CountsFollowTheLevelRuleAtTheirBoundaries) {
    struct Case {
        ShuffleLevel level;
        float r;
        int shifts;
    };
    const Case cases[] = {{ShuffleLevel::Squire, 0.49999997f, 0}, {ShuffleLevel::Squire, 0.5f, 1},
                          {ShuffleLevel::Knight, 0.0f, 30},        {ShuffleLevel::Knight, 0.04999999f, 30},
                          {ShuffleLevel::Knight, 0.05f, 31},       {ShuffleLevel::Knight, 0.99999994f, 49}};
    for (const Case& c : cases) {
        ShiftCounter counter(form.Picture2());
        form.setObserver(&counter);
        // Only column 0 draws this count; the other nine lines draw 0.
        shuffle(c.level, {c.r, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        const int others = c.level == ShuffleLevel::Knight ? 9 * 30 : 0;
        EXPECT_EQ(counter.shifts, c.shifts + others) << c.r;
        EXPECT_EQ(form.TileGrid.atCell(0), 5 * (c.shifts % 5)) << c.r;
        form.setObserver(nullptr);
    }
}

TEST_F(ShuffleTest, APressMakesOneSoundAndEndsOnAFreshGameAtCountZero) {
    shuffle(ShuffleLevel::Knight, std::deque<float>(10, 0.99999994f));
    EXPECT_EQ(platform.waveNames(), std::vector<std::string>{"but"});
    EXPECT_EQ(random.reseeds, 10);
    EXPECT_EQ(random.draws, 11);  // ten counts after the start-up draw
    EXPECT_EQ(form.Moves, 0);
    EXPECT_EQ(form.Label2().Caption(), "Movements: 0");
    EXPECT_EQ(form.InPlay, -1);
    EXPECT_EQ(form.Shuffling, 0);
    EXPECT_TRUE(platform.messages.empty());
}

TEST_F(ShuffleTest, AllZeroCountsLeaveASolvedBoardThatOnlyALaterShiftBackWins) {
    shuffle(ShuffleLevel::Squire, {});
    EXPECT_EQ(cells(), solved());
    EXPECT_EQ(form.InPlay, -1);
    EXPECT_TRUE(platform.messages.empty());
    click(9);
    click(4);
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].prompt, "All Hail The Conqueror!! Movements: 2");
}

TEST_F(ShuffleTest, ASquireGameWhoseOnlyCountIsRow0IsWonByOneClickRightOfRow0) {
    shuffle(ShuffleLevel::Squire, {0, 0.5f, 0, 0, 0, 0, 0, 0, 0, 0});
    const auto board = cells();
    EXPECT_EQ(std::vector<int>(board.begin(), board.begin() + 5), (std::vector<int>{1, 2, 3, 4, 0}));
    click(17);
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].prompt, "All Hail The Conqueror!! Movements: 1");
    EXPECT_EQ(platform.waveNames(), (std::vector<std::string>{"but", "right", "win"}));
}

TEST_F(ShuffleTest, ASecondPressStartsAgainFromTheSolvedOrder) {
    shuffle(ShuffleLevel::Squire, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f});
    const auto first = cells();
    EXPECT_NE(first, solved());
    shuffle(ShuffleLevel::Squire, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f});
    EXPECT_EQ(cells(), first);
}

TEST_F(ShuffleTest, SoundOffMakesAPressSilent) {
    form.raiseKeyPress('s');
    shuffle(ShuffleLevel::Knight, {});
    EXPECT_TRUE(platform.waves.empty());
}

TEST_F(ShuffleTest, AFailedRebuildLeavesShufflingOffAndIsShownAsSorry) {
    form.PictureClip1().setPicture(std::make_shared<FakePicture>("huge", 5 * 3000, 5 * 3000));
    shuffle(ShuffleLevel::Knight, {});
    EXPECT_EQ(form.Shuffling, 0);
    EXPECT_EQ(messageTitles(), std::vector<std::string>{"Sorry!"});
    form.PickBuiltInPicture();
    form.Command1_Click();  // sounds work again
    EXPECT_EQ(platform.waveNames().back(), "but");
}

}  // namespace
}  // namespace quillorn::testing
