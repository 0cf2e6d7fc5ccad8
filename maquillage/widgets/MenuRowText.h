#pragma once

#include <juce_core/juce_core.h>

namespace maquillage
{

/** A menu row's text split at "<end>": the item text, and the right-hand text (trimmed) that
    stands where a shortcut key would. */
struct MenuRowText
{
    juce::String text, rightText;

    static MenuRowText of (const juce::String& whole)
    {
        if (! whole.contains ("<end>"))
            return { whole, {} };

        return { whole.upToFirstOccurrenceOf ("<end>", false, false), whole.fromFirstOccurrenceOf ("<end>", false, false).trim() };
    }
};

} // namespace maquillage
