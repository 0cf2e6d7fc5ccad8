#include "lube/model/SampleRateType.h"

#include <cmath>

namespace lube
{

const SampleRateType& SampleRateType::getInstance()
{
    static const SampleRateType instance;
    return instance;
}

juce::String SampleRateType::prettyPrint (const ValueData& payload) const
{
    const auto rate = get (payload);

    // A NaN is no rate either; "> 0" alone would let it through as "nan Hz".
    if (! (rate > 0.0) || std::isinf (rate))
        return "N/A";

    return juce::String (rate) + " Hz";
}

} // namespace lube
