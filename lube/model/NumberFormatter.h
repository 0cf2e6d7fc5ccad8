#pragma once

#include <juce_core/juce_core.h>

namespace lube
{

/** Turns numbers into text and reads such text back. Any thread. */
class NumberFormatter
{
public:
    virtual ~NumberFormatter() = default;

    virtual juce::String format (double number) const = 0;

    /** Reads text into result; false, leaving result unchanged, when the text is not a number. */
    virtual bool parse (const juce::String& text, double& result) const = 0;

    /** Whether parse accepts the text. */
    bool canParse (const juce::String& text) const;
};

} // namespace lube
