#pragma once

#include "fx/vsp/NoiseGenerator.h"

#include <memory>

namespace vsp
{

/** Makes the noise generators of the selected implementation. Not before vsp::initialise. */
class NoiseGeneratorFactory
{
public:
    /** An empty generator (kind -1). Allocates: not on the audio thread. */
    std::unique_ptr<NoiseGenerator> create() const;
    void update (NoiseGenerator& generator, const NoiseGeneratorDesc& description) const { generator.setDescription (description); }
    /** Releases and deletes the generator; an empty holder is left alone. */
    void destroy (std::unique_ptr<NoiseGenerator>& generator) const;
};

} // namespace vsp
