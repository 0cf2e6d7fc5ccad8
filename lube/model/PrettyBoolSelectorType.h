#pragma once

#include "lube/model/BoolType.h"

namespace lube
{

/** A boolean shown as the translated word "Yes" or "No" and edited with a two-item combo box. */
class PrettyBoolSelectorType : public BoolType
{
public:
    /** The process-wide instance, made on first use. Any thread. */
    static const PrettyBoolSelectorType& getInstance();

    bool isEditable() const override { return true; }
    ValueEditor* createEditor() const override;
    bool isEditorOf (const ValueData& payload, ValueEditor* editor) const override;

    /** The translation of "Yes" or "No". */
    juce::String prettyPrint (const ValueData& payload) const override;

private:
    PrettyBoolSelectorType() = default;
};

} // namespace lube
