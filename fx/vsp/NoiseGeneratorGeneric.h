#pragma once

#include "fx/vsp/NoiseGenerator.h"

namespace vsp
{

/** The portable noise generator: xoshiro128+ for uniform values, the Box-Muller transform of two
    of them for Gaussian ones. Every setDescription seeds from the clock and a process-wide
    counter, so generators made in the same second (one per channel, say) still differ. */
class NoiseGeneratorGeneric final : public NoiseGenerator
{
public:
    NoiseGeneratorGeneric() = default;
    /** A generator of the same kind and parameters as the other one, with a seed of its own. */
    explicit NoiseGeneratorGeneric (const NoiseGenerator& other);

    void generate (float* dst, std::uint32_t n) override;
    int kind() const override { return description.kind; }
    void getDescription (NoiseGeneratorDesc& target) const override;
    void setDescription (const NoiseGeneratorDesc& source) override;
    void release() override { description = {}; }

    /** The seed of the current sequence. */
    std::uint32_t getSeed() const noexcept { return seed; }

private:
    NoiseGeneratorDesc description;
    std::uint32_t seed = 0;
    std::uint32_t state[4] {};

    void seedState (std::uint32_t newSeed) noexcept;
    /** Uniform in [0, 1). */
    double next() noexcept;
};

} // namespace vsp
