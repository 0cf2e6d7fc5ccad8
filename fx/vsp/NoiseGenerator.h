#pragma once

#include "fx/vsp/NoiseGeneratorDesc.h"

#include <cstdint>

namespace vsp
{

/** A source of uniform or Gaussian noise. It belongs to one unit: generate runs on its audio
    thread, the other operations there too or while no block is processed. */
class NoiseGenerator
{
public:
    virtual ~NoiseGenerator() = default;

    /** Writes the next n values; without a description it writes nothing. */
    virtual void generate (float* dst, std::uint32_t n) = 0;
    /** The description's kind, -1 without one. */
    virtual int kind() const = 0;
    /** Writes kind and parameters. */
    virtual void getDescription (NoiseGeneratorDesc& description) const = 0;
    /** Starts a new sequence of the description's kind with a fresh seed; any other kind leaves
        the generator without a description. */
    virtual void setDescription (const NoiseGeneratorDesc& description) = 0;
    virtual void release() = 0;
};

} // namespace vsp
