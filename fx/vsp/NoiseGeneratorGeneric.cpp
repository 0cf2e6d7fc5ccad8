/*
 * Turns a kind and two parameters into a stream of float samples. setDescription draws a 32-bit
 * seed and spreads it over four state words; generate then advances that state once per uniform
 * value and twice per Gaussian one. The state carries over between calls, so the block size does
 * not change the sequence. Generators share only the atomic seed counter.
 */
#include "fx/vsp/NoiseGeneratorGeneric.h"

#include <atomic>
#include <cmath>
#include <ctime>

namespace vsp
{

namespace noise_generator_generic
{
std::atomic<std::uint32_t> generatorsSeeded { 0 };

std::uint32_t rotateLeft (std::uint32_t value, int bits) noexcept
{
    return (value << bits) | (value >> (32 - bits));
}

std::uint64_t splitMix (std::uint64_t& x) noexcept
{
    auto z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

/** The calendar time in seconds, mixed with how many generators were seeded before. */
std::uint32_t freshSeed() noexcept
{
    // The count sits in the upper half, clear of the seconds, so two seedings in one second mix
    // different inputs.
    std::uint64_t mix = (std::uint64_t) std::time (nullptr) ^ ((std::uint64_t) generatorsSeeded.fetch_add (1) << 32);
    return (std::uint32_t) splitMix (mix);
}

constexpr double twoPi = 6.283185307179586;
} // namespace noise_generator_generic

NoiseGeneratorGeneric::NoiseGeneratorGeneric (const NoiseGenerator& other)
{
    NoiseGeneratorDesc copy;
    other.getDescription (copy);
    setDescription (copy);
}

void NoiseGeneratorGeneric::seedState (std::uint32_t newSeed) noexcept
{
    seed = newSeed;
    std::uint64_t x = newSeed;
    // xoshiro cannot leave an all-zero state, so the seed is expanded instead of copied: even seed
    // 0 gives nonzero words.
    for (auto& word : state)
        word = (std::uint32_t) noise_generator_generic::splitMix (x);
}

double NoiseGeneratorGeneric::next() noexcept
{
    using noise_generator_generic::rotateLeft;
    const auto result = state[0] + state[3];
    const auto t = state[1] << 9;
    state[2] ^= state[0];
    state[3] ^= state[1];
    state[1] ^= state[2];
    state[0] ^= state[3];
    state[2] ^= t;
    state[3] = rotateLeft (state[3], 11);
    // The top 24 bits give steps of 2^-24, from 0 to 1 - 2^-24; the weaker low bits are dropped.
    return (double) (result >> 8) * (1.0 / 16777216.0);
}

void NoiseGeneratorGeneric::setDescription (const NoiseGeneratorDesc& source)
{
    // Released first, so an unknown kind ends with kind -1 and generate writes nothing.
    release();
    if (source.kind != NoiseGeneratorDesc::uniform && source.kind != NoiseGeneratorDesc::gaussian)
        return;
    description = source;
    seedState (noise_generator_generic::freshSeed());
}

void NoiseGeneratorGeneric::getDescription (NoiseGeneratorDesc& target) const
{
    target.kind = description.kind;
    target.parameters[0] = description.parameters[0];
    target.parameters[1] = description.parameters[1];
}

void NoiseGeneratorGeneric::generate (float* dst, std::uint32_t n)
{
    if (dst == nullptr)
        return;
    const double first = description.parameters[0], second = description.parameters[1];
    if (description.kind == NoiseGeneratorDesc::uniform)
    {
        // Narrowing can round up to the upper bound: for 1 to 2, the largest value 2 - 2^-24
        // becomes 2.0f.
        for (std::uint32_t i = 0; i < n; ++i)
            dst[i] = (float) (first + (second - first) * next());
    }
    else if (description.kind == NoiseGeneratorDesc::gaussian)
    {
        for (std::uint32_t i = 0; i < n; ++i)
        {
            // 1 - next() lies in (0, 1]: the logarithm stays finite.
            const auto radius = std::sqrt (-2.0 * std::log (1.0 - next()));
            dst[i] = (float) (first + second * radius * std::cos (noise_generator_generic::twoPi * next()));
        }
    }
}

} // namespace vsp
