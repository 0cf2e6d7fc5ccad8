#pragma once

#include "mapping/options/ValueOptionEditor.h"

namespace mapping
{

/** A whole-number option, stored as it is shown: the presets' integer and modifier VALUE and STEP. */
class IntegerValueOptionEditor : public ValueOptionEditor
{
public:
    IntegerValueOptionEditor (const juce::String& title, const juce::String& optionName, int minimum, int maximum)
        : ValueOptionEditor (title, optionName, minimum, maximum, 1.0, 1.0)
    {
    }
};

} // namespace mapping
