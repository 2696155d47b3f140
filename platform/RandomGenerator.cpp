#include "RandomGenerator.h"

#include <bit>

namespace glyphwise {

namespace {

constexpr std::uint64_t goldenGamma = 0x9e3779b97f4a7c15ULL;

// The SplitMix64 finaliser: every input bit affects every output bit.
constexpr std::uint64_t mix(std::uint64_t z)
{
    z = (z ^ (z >> 30U)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27U)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31U);
}

} // namespace

void MixingRandomGenerator::reseed(float seed)
{
    const auto seedBits = std::uint64_t{std::bit_cast<std::uint32_t>(seed)};
    state_ = mix(state_ ^ mix(seedBits + goldenGamma));
}

float MixingRandomGenerator::next()
{
    state_ += goldenGamma;
    // The top 24 bits fill a float's mantissa exactly, so the result stays below 1.
    constexpr float unit = 1.0F / 16777216.0F;
    return static_cast<float>(mix(state_) >> 40U) * unit;
}

} // namespace glyphwise
