#pragma once

#include "lube/model/EmptyType.h"

namespace lube
{

/** The type of the undefined value: no data, "?" as display text and text form, never read from
    text. Two undefined values are equal (both have no data). */
class UndefinedType : public EmptyType
{
public:
    /** The process-wide instance, made on first use. Any thread. */
    static const UndefinedType& getInstance();

    void copy (const ValueData& source, ValueData& target) const override;
    void destroy (ValueData& payload) const override;

    bool isPrettyPrintable() const override { return true; }
    juce::String prettyPrint (const ValueData&) const override { return "?"; }

    bool isSerializable() const override { return true; }
    juce::String toText (const ValueData&) const override { return "?"; }
    bool fromText (ValueData&, core::Ref<TokenStreamInternals>&) const override { return false; }

protected:
    UndefinedType() = default;
};

} // namespace lube
