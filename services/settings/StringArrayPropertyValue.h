#pragma once

#include "services/settings/CustomPropertyValue.h"

namespace settings
{

/** A list of texts as one setting. Text: the elements separated by single spaces; an element that
    is empty or holds a blank, a line break, a tab or a double quote is written between double quotes,
    with \" and \\ standing for a quote and a backslash inside them. */
class StringArrayPropertyValue : public MonomorphicPropertyValue<StringArrayPropertyValue>
{
public:
    static constexpr const char* typeName = "StringArray";

    StringArrayPropertyValue() = default;
    explicit StringArrayPropertyValue (const juce::StringArray& s) : strings (s) {}

    const juce::StringArray& getStrings() const noexcept { return strings; }

    /** Cuts at blanks, line breaks and tabs outside double quotes; each separator ends an element,
        so two in a row give an empty one. A backslash outside quotes, or before any character but a
        quote or a backslash inside them, stands for itself. */
    void fromString (const juce::String& text) override;
    juce::String toString() const override;

private:
    juce::StringArray strings;

    JUCE_LEAK_DETECTOR (StringArrayPropertyValue)
};

} // namespace settings
