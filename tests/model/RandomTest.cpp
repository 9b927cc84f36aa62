// The generator: the same sequence at every run until a reseed, draws in [0, 1),
// and reseeds in quick succession that still give independent draws.
#include <gtest/gtest.h>

#include <set>

#include "platform/SeededRandom.h"

namespace quillorn {
namespace {

TEST(SeededRandomTest, StartsFromTheSameSeedAtEveryRun) {
    SeededRandom first, second;
    for (int k = 0; k < 100; ++k) EXPECT_EQ(first.Rnd(), second.Rnd());
}

TEST(SeededRandomTest, DrawsStayInTheHalfOpenUnitInterval) {
    SeededRandom random;
    for (int k = 0; k < 100000; ++k) {
        const float r = random.Rnd();
        ASSERT_GE(r, 0.0f);
        ASSERT_LT(r, 1.0f);
    }
}

TEST(SeededRandomTest, ReseedsWithinOneClockTickStillGiveDifferentDraws) {
    SeededRandom random([] { return std::uint64_t{42}; });  // a clock that never moves
    std::set<float> draws;
    for (int k = 0; k < 10; ++k) {
        random.Randomize();
        draws.insert(random.Rnd());
    }
    EXPECT_EQ(draws.size(), 10u);
}

}  // namespace
}  // namespace quillorn
