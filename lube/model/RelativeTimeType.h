#pragma once

#include "lube/model/DoubleType.h"

namespace lube
{

/** A duration in seconds, as juce::RelativeTime holds it, shown as [HH:]MM:SS and edited in three
    fields for hours, minutes and seconds. */
class RelativeTimeType : public DoubleType
{
public:
    /** The process-wide instance, made on first use. Any thread. */
    static const RelativeTimeType& getInstance();

    bool isEditable() const override { return true; }
    ValueEditor* createEditor() const override;
    bool isEditorOf (const ValueData& payload, ValueEditor* editor) const override;

    juce::String prettyPrint (const ValueData& payload) const override;

    /** [-][HH:]MM:SS, with ":mmm" when asked; empty for durations under a millisecond and for
        NaN and infinities. Durations beyond the 64-bit millisecond range show that range's limit. */
    static juce::String describe (double seconds, bool withMilliseconds);

protected:
    RelativeTimeType() = default;
};

} // namespace lube
