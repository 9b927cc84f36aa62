#pragma once

#include <cstdint>
#include <functional>

#include "platform/RandomSource.h"

namespace quillorn {

// A small deterministic generator (xoshiro128**) with a fixed start seed. Reseeding
// mixes a high-resolution clock reading with a reseed counter through splitmix64, so
// reseeds within one clock tick still give independent sequences.
class SeededRandom : public RandomSource {
public:
    using Clock = std::function<std::uint64_t()>;
    static constexpr std::uint64_t kStartSeed = 0x5157A11C0FFEEULL;

    explicit SeededRandom(Clock clock = {});
    float Rnd() override;
    void Randomize() override;

private:
    void seed(std::uint64_t value);
    std::uint32_t next();

    Clock clock_;
    std::uint64_t reseeds_ = 0;
    std::uint32_t state_[4] = {};
};

}  // namespace quillorn
