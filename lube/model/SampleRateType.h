#pragma once

#include "lube/model/DoubleType.h"

namespace lube
{

/** A sample rate in hertz, shown as "44100 Hz", or "N/A" when it is not positive. */
class SampleRateType : public DoubleType
{
public:
    /** The process-wide instance, made on first use. Any thread. */
    static const SampleRateType& getInstance();

    juce::String prettyPrint (const ValueData& payload) const override;

private:
    SampleRateType() = default;
};

} // namespace lube
