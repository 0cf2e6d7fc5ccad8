#pragma once

#include "maquillage/layout/LiveInstanceCount.h"

#include <juce_core/juce_core.h>

namespace maquillage
{

/** A text that may hold {{key}} placeholders, kept with its template, its keys and the values it
    was last given, so that it can be resolved again whenever the values change. Message thread
    only. */
class PlaceholderString : private LiveInstanceCount<PlaceholderString>
{
public:
    PlaceholderString();
    explicit PlaceholderString (const juce::String& newText);

    PlaceholderString& operator= (const juce::String& newText);

    /** Takes the text (unless it equals the current text and force is false); a text with a
        complete placeholder becomes the template, resolved with the values held so far. True when
        the text was taken. */
    bool setText (const juce::String& newText, bool force);

    /** Takes the text as it is, never as a template: a name from outside ("{{x}}.wav") stays that
        name whatever values come later. True when the text was taken. */
    bool setPlainText (const juce::String& newText, bool force);

    /** Keeps a copy of the values and resolves the template again with them. True when there was a
        template to resolve. */
    bool applyValues (const juce::StringPairArray& newValues);

    const juce::String& getText() const noexcept { return text; }

    /** The text as given, with its placeholders; empty when it has none. */
    const juce::String& getTemplateText() const noexcept { return templateText; }
    bool hasPlaceholders() const noexcept { return ! keys.isEmpty(); }
    /** The text was last taken by setPlainText. */
    bool isPlainText() const noexcept { return plain; }
    bool isEmpty() const noexcept { return text.isEmpty(); }
    bool isNotEmpty() const noexcept { return text.isNotEmpty(); }

    /** Every placeholder of the template has its value, or a text without one holds neither "{{"
        nor "}}". The braces of a value (a name from outside) do not count: they are shown. */
    bool isResolved() const noexcept { return resolved; }

    juce::StringArray getPlaceholderKeys() const { return keys; }

private:
    juce::String text;
    juce::String templateText;
    bool resolved = true;
    bool plain = false;
    juce::StringArray keys;
    juce::StringPairArray values { true };
};

} // namespace maquillage
