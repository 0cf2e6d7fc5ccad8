#pragma once

#include "lube/model/BoolType.h"

namespace lube
{

/** A boolean shown as a drawn check box and edited with a toggle button. */
class PrettyBoolType : public BoolType
{
public:
    /** The toggle-button editor of pretty booleans only (lube/ui/PrettyBoolTypeEditor.h). */
    class Editor;

    /** The process-wide instance, made on first use. Any thread. */
    static const PrettyBoolType& getInstance();

    bool isEditable() const override { return true; }
    ValueEditor* createEditor() const override;
    bool isEditorOf (const ValueData& payload, ValueEditor* editor) const override;

    bool isPresentable() const override { return true; }

    /** The extent of the text "true" or "false" in the style. */
    void measure (const ValueData& payload, Extent& extent, const Style& style) const override;

    /** A check box at the left of the area, as high as the area allows up to 20 pixels, filled when true. */
    void present (const ValueData& payload, juce::Graphics& g, const juce::Rectangle<int>& outerArea,
                  const juce::Rectangle<int>& innerArea, const Style& style) const override;

private:
    PrettyBoolType() = default;
};

} // namespace lube
