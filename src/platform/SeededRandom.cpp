/*
 * A deterministic 32-bit generator behind the RandomSource interface. The constructor seeds it
 * with kStartSeed, so every instance starts on the same sequence. seed() expands one 64-bit value
 * into four 32-bit state words through splitmix64, and next() steps that state. Rnd() scales the
 * high bits of next() into a float, and Randomize() reseeds from the injected clock.
 */
#include "platform/SeededRandom.h"

#include <chrono>

namespace quillorn {
namespace {

std::uint64_t splitmix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// k must be 1 to 31, since a shift by 32 is undefined; it is only called with 7 and 11.
std::uint32_t rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

std::uint64_t steadyNanoseconds() {
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

}  // namespace

// An empty clock falls back to steady_clock nanoseconds, so clock_ is never empty when Randomize
// calls it.
SeededRandom::SeededRandom(Clock clock) : clock_(clock ? std::move(clock) : Clock(steadyNanoseconds)) {
    seed(kStartSeed);
}

void SeededRandom::seed(std::uint64_t value) {
    // splitmix64 advances value through its reference, so the second call yields a different word
    // b from the first.
    const std::uint64_t a = splitmix64(value);
    const std::uint64_t b = splitmix64(value);
    state_[0] = static_cast<std::uint32_t>(a);
    state_[1] = static_cast<std::uint32_t>(a >> 32);
    state_[2] = static_cast<std::uint32_t>(b);
    state_[3] = static_cast<std::uint32_t>(b >> 32) | 1u;  // never the all-zero state
}

std::uint32_t SeededRandom::next() {
    // The output comes from state_[1] before this step's update.
    const std::uint32_t result = rotl(state_[1] * 5, 7) * 9;
    const std::uint32_t t = state_[1] << 9;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotl(state_[3], 11);
    return result;
}

// 24 random bits: every value is exact in single precision and below 1.
float SeededRandom::Rnd() { return static_cast<float>(next() >> 8) * (1.0f / 16777216.0f); }

void SeededRandom::Randomize() {
    // The counter is incremented before use, so the first reseed mixes in 1. The result is passed
    // through splitmix64 once more here and then twice inside seed.
    std::uint64_t mix = clock_() ^ (++reseeds_ * 0xD1B54A32D192ED03ULL);
    seed(splitmix64(mix));
}

}  // namespace quillorn
