#pragma once

#include <cstdint>

namespace glyphwise {

// A pseudo-random generator that is re-seeded before every draw.
class RandomGenerator
{
public:
    virtual ~RandomGenerator() = default;

    // Makes the values that follow depend on the seed.
    virtual void reseed(float seed) = 0;

    // The next value r, uniform with 0 <= r < 1.
    [[nodiscard]] virtual float next() = 0;
};

// SplitMix64 whose re-seed folds the seed into the running state instead of
// replacing it. Two seeds that are equal (two presses within one clock tick)
// or nearly equal (presses a moment apart) therefore still lead to unrelated
// values, and every draw is uniform whatever came before it.
class MixingRandomGenerator final : public RandomGenerator
{
public:
    explicit MixingRandomGenerator(std::uint64_t initialState = 0x6a09e667f3bcc908ULL)
        : state_(initialState)
    {}

    void reseed(float seed) override;
    [[nodiscard]] float next() override;

private:
    std::uint64_t state_;
};

} // namespace glyphwise
