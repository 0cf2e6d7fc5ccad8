#pragma once

#include "lube/model/RelativeTimeType.h"

namespace lube
{

/** A duration shown with its milliseconds, [HH:]MM:SS:mmm. */
class RelativeTimeMsecType : public RelativeTimeType
{
public:
    /** The process-wide instance, made on first use. Any thread. */
    static const RelativeTimeMsecType& getInstance();

    juce::String prettyPrint (const ValueData& payload) const override;

private:
    RelativeTimeMsecType() = default;
};

} // namespace lube
