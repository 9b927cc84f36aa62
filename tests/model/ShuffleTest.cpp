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

// Ten draws of distinct counts at KNIGHT, and the board they make when column 0 up,
// row 0 left, column 1 up, row 1 left ... row 4 left take them in that order.
TEST_F(ShuffleTest, TheTenLinesTakeTheirDrawsInTheirFixedOrder) {
    shuffle(ShuffleLevel::Knight, {0.075f, 0.375f, 0.175f, 0.725f, 0.125f, 0.975f, 0.325f, 0.925f, 0.225f, 0.625f});
    const std::vector<int> shuffled{2,  16, 12, 7,  24,  // row 0
                                    9,  10, 17, 22, 1,   // row 1
                                    14, 15, 3,  18, 8,   // row 2
                                    23, 19, 20, 6,  13,  // row 3
                                    21, 5,  4,  0,  11};
    EXPECT_EQ(cells(), shuffled);
    for (int cell = 0; cell < TileNumbers::kCells; ++cell)
        EXPECT_EQ(tagOf(form.Picture1(cell).Picture()), "tower#" + std::to_string(shuffled[cell])) << cell;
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

// Tells the order of the generator's calls: R for a reseed, D for a draw.
class CallOrderRandom : public RandomSource {
public:
    float Rnd() override {
        calls += 'D';
        return 0.5f;
    }
    void Randomize() override { calls += 'R'; }
    std::string calls;
};

TEST(ShuffleDrawTest, EveryLineReseedsTheGeneratorBeforeItsDraw) {
    FakePlatform platform;
    CallOrderRandom random;
    Form1 form(platform, random);
    form.Form_Load();
    random.calls.clear();
    form.raiseClick(form.Command(22));
    std::string reseedThenDraw;
    for (int line = 0; line < 10; ++line) reseedThenDraw += "RD";
    EXPECT_EQ(random.calls, reseedThenDraw);
}

}  // namespace
}  // namespace quillorn::testing
