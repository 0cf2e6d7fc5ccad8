#pragma once

#include "services/settings/CustomPropertyValue.h"

#include <juce_graphics/juce_graphics.h>

namespace settings
{

/** A colour setting; its text is the ARGB value in lower-case hexadecimal ("ff000000"). */
class ColourPropertyValue : public MonomorphicPropertyValue<ColourPropertyValue>
{
public:
    static constexpr const char* typeName = "Colour";

    /** Opaque black. */
    ColourPropertyValue() = default;
    explicit ColourPropertyValue (juce::Colour c) : colour (c) {}

    juce::Colour getColour() const noexcept { return colour; }

    /** Reads every hexadecimal digit of the text in order and skips other characters. */
    void fromString (const juce::String& text) override;
    juce::String toString() const override;

private:
    juce::Colour colour { 0xff000000 };

    JUCE_LEAK_DETECTOR (ColourPropertyValue)
};

} // namespace settings
