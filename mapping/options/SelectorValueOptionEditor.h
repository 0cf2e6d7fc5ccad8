#pragma once

#include "mapping/options/ValueOptionEditor.h"

namespace mapping
{

/** A choice among the positions minimum to maximum of a selector, stored as the position. */
class SelectorValueOptionEditor : public ValueOptionEditor
{
public:
    SelectorValueOptionEditor (const juce::String& title, const juce::String& optionName, unsigned minimum, unsigned maximum)
        : ValueOptionEditor (title, optionName, minimum, maximum, 1.0, 1.0)
    {
    }
};

} // namespace mapping
