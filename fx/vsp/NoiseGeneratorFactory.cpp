/*
 * Hands out generators without a description, which write nothing until setDescription succeeds,
 * and releases them before deletion; a null holder passes.
 */
#include "fx/vsp/NoiseGeneratorFactory.h"

#include "fx/vsp/NoiseGeneratorGeneric.h"

namespace vsp
{

std::unique_ptr<NoiseGenerator> NoiseGeneratorFactory::create() const
{
    return std::make_unique<NoiseGeneratorGeneric>();
}

void NoiseGeneratorFactory::destroy (std::unique_ptr<NoiseGenerator>& generator) const
{
    if (generator == nullptr)
        return;
    generator->release();
    generator.reset();
}

} // namespace vsp
