// Sounds: every sound but the start-up one goes through PlaySound, which the
// "s" switch and a running shuffle silence.
#include "ModelFixture.h"

namespace quillorn::testing {
namespace {

using SoundTest = ModelFixture;

// The form's flags use −1 for true and 0 for false, and only a lower-case "s" flips SoundOn; two
// presses restore it.
TEST_F(SoundTest, LowerCaseSTogglesTheSwitchAndNoOtherKeyDoes) {
    struct Case {
        std::int16_t key;
        std::int16_t soundOnAfter;
    };
    const Case cases[] = {{'s', 0}, {'S', -1}, {'a', -1}, {' ', -1}, {13, -1}};
    for (const Case& c : cases) {
        form.SoundOn = -1;
        form.raiseKeyPress(c.key);
        EXPECT_EQ(form.SoundOn, c.soundOnAfter) << "key " << c.key;
    }
    form.raiseKeyPress('s');
    form.raiseKeyPress('s');
    EXPECT_EQ(form.SoundOn, -1);
}

// All four flag pairs are tried: a sound plays only with SoundOn at −1 and Shuffling at 0, from
// "/game/" plus the name plus ".wav".
TEST_F(SoundTest, PlaySoundIsGatedBySwitchAndShuffleAndNamesTheFileBesideTheProgram) {
    struct Case {
        std::int16_t soundOn, shuffling;
        bool plays;
    };
    const Case cases[] = {{-1, 0, true}, {0, 0, false}, {-1, -1, false}, {0, -1, false}};
    for (const Case& c : cases) {
        platform.waves.clear();
        form.SoundOn = c.soundOn;
        form.Shuffling = c.shuffling;
        form.PlaySound("left");
        EXPECT_EQ(platform.waves, c.plays ? std::vector<std::string>{"/game/left.wav"} : std::vector<std::string>{});
    }
}

// Command 9 shifts and counts a move; Command 25 opens the hint, which counts nothing. Both stay
// silent.
TEST_F(SoundTest, SwitchedOffShiftsAreSilentButStillCount) {
    form.Command1_Click();
    form.raiseKeyPress('s');
    platform.waves.clear();
    click(9);
    click(25);
    EXPECT_TRUE(platform.waves.empty());
    EXPECT_EQ(form.Moves, 1);
}

// With playback failing, a shift must still complete and be counted.
TEST_F(SoundTest, AFailingPlaybackNeverReachesTheCaller) {
    platform.failPlayback = true;
    form.Command1_Click();
    EXPECT_NO_THROW(click(3));
    EXPECT_EQ(form.Moves, 1);
}

// Shuffling is set before load; the intro plays anyway.
TEST(StartUpSoundTest, PlaysWhateverTheSwitchAndTheShuffleFlagSay) {
    FakePlatform platform;
    ScriptedRandom random;
    Form1 form(platform, random);
    form.Shuffling = -1;  // a start-up sound obeys neither flag
    form.Form_Load();
    EXPECT_EQ(platform.waves, std::vector<std::string>{"/game/intro.wav"});
}

}  // namespace
}  // namespace quillorn::testing
