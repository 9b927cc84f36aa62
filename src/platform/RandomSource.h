#pragma once

namespace quillorn {

// The window's uniform random numbers: draws in [0, 1), from a fixed start seed
// at every run until the first reseed from the clock.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual float Rnd() = 0;
    virtual void Randomize() = 0;  // reseed from the clock
};

}  // namespace quillorn
