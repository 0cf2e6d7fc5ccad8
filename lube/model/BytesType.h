#pragma once

#include "lube/model/Int64Type.h"

namespace lube
{

/** A count of bytes, shown as a size ("1.5 KB") and edited as a number with a unit. */
class BytesType : public Int64Type
{
public:
    /** The process-wide instance, made on first use. Any thread. */
    static const BytesType& getInstance();

    bool isEditable() const override { return true; }
    ValueEditor* createEditor() const override;
    bool isEditorOf (const ValueData& payload, ValueEditor* editor) const override;

    juce::String prettyPrint (const ValueData& payload) const override;

private:
    BytesType() = default;
};

} // namespace lube
