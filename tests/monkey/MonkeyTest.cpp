// Random events of every kind on the puzzle window, with the game's invariants
// checked after each. QUILLORN_MONKEY_EVENTS and QUILLORN_MONKEY_SEED change the
// run's length and seed; a failure names its seed and the events that led to it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "ModelMonkey.h"

namespace quillorn::testing {
namespace {

long long fromEnvironment(const char* name, long long fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::stoll(value) : fallback;
}

TEST(ModelMonkey, InvariantsHoldAfterEveryRandomEvent) {
    const auto seed = static_cast<std::uint64_t>(fromEnvironment("QUILLORN_MONKEY_SEED", 20261214));
    const long events = static_cast<long>(fromEnvironment("QUILLORN_MONKEY_EVENTS", 100000));
    ModelMonkey monkey(seed);
    const std::string fault = monkey.run(events);
    EXPECT_TRUE(fault.empty()) << "seed " << seed << ", " << fault;

    const MonkeyTotals& totals = monkey.totals();
    // One result line; the errors counted are the ones input may cause at the game's limits.
    std::cout << "seed " << seed << ", " << totals.events << " events: "
              << (fault.empty() ? "every invariant held" : "an invariant broke") << "; " << totals.rebuilds
              << " boards laid out, " << totals.wins << " wins, " << totals.messages << " message boxes, "
              << totals.untrappedErrors << " refusals at a limit (move counter full or cells too large)\n";
    // A long run meets every kind of event and the rare outcomes the invariants are about.
    if (fault.empty() && events >= 20000) {
        for (long count : totals.perKind) EXPECT_GT(count, 0);
        EXPECT_GT(totals.wins, 0);
        EXPECT_GT(totals.untrappedErrors, 0);
    }
}

TEST(ModelMonkey, TheSameSeedGivesTheSameRun) {
    ModelMonkey first(7), second(7);
    ASSERT_TRUE(first.run(5000).empty());
    ASSERT_TRUE(second.run(5000).empty());
    EXPECT_EQ(first.totals().perKind, second.totals().perKind);
    EXPECT_EQ(first.totals().messages, second.totals().messages);
    EXPECT_EQ(first.totals().rebuilds, second.totals().rebuilds);
}

}  // namespace
}  // namespace quillorn::testing
