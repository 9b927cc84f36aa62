// The two levels: a rebuild, then a silent scramble of five columns up and five rows left.
#include <array>
#include <cmath>

#include "puzzle_window/Form1.h"

namespace quillorn {
namespace {

// Edge buttons in the order the shuffle works their lines: column 0 up, row 0 left, ...
constexpr std::array<int, 10> kShuffleLines{2, 12, 3, 13, 4, 14, 5, 15, 6, 16};

int shiftCount(ShuffleLevel level, float r) {
    if (level == ShuffleLevel::Squire) return static_cast<int>(std::floor(2.0f * r));
    return static_cast<int>(std::floor(20.0f * r)) + 30;
}

// Keeps Shuffling at -1 only while a shuffle runs, also when an error ends it early.
class ShufflingScope {
public:
    explicit ShufflingScope(std::int16_t& flag) : flag_(flag) { flag_ = -1; }
    ~ShufflingScope() { flag_ = 0; }
    ShufflingScope(const ShufflingScope&) = delete;
    ShufflingScope& operator=(const ShufflingScope&) = delete;

private:
    std::int16_t& flag_;
};

}  // namespace

void Form1::Command22_Click() { ShufflePuzzle(ShuffleLevel::Squire); }
void Form1::Command23_Click() { ShufflePuzzle(ShuffleLevel::Knight); }

void Form1::ShufflePuzzle(ShuffleLevel level) {
    PlaySound("but");
    {
        ShufflingScope shuffling(Shuffling);
        Command1_Click();
        InPlay = -1;
        for (int commandNumber : kShuffleLines) {
            random_.Randomize();
            const int count = shiftCount(level, random_.Rnd());
            for (int k = 0; k < count; ++k) EdgeButton_Click(commandNumber);
        }
    }
    Moves = 0;
    ShowMoves();
}

}  // namespace quillorn
