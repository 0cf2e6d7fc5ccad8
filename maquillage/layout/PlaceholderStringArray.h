#pragma once

#include "maquillage/layout/PlaceholderString.h"
#include "maquillage/layout/StyleNumbers.h"

namespace maquillage
{

/** A list of texts that may hold placeholders, such as the class list of a style. Message thread
    only. */
class PlaceholderStringArray : public juce::Array<PlaceholderString>
{
public:
    /** Appends one entry for every token of the text split at blanks, tabs and line ends (an empty
        token between two separators included); double quotes group when preserveQuotes is true
        and stay in the token. Answers the number of tokens. At most maxStyleRepeats are taken. */
    int addClassTokens (const juce::String& text, bool preserveQuotes);

    /** Some entry's text equals the text. */
    bool containsText (const juce::String& text) const;

    /** Removes every entry whose text equals the text. */
    void removeText (const juce::String& text, bool ignoreCase);

    /** The entries' texts joined with ", ". */
    juce::String joinTexts() const;

    /** Applies the values to every entry; true when any entry resolved a template again. */
    bool applyValuesToAll (const juce::StringPairArray& values);

    /** The keys of all entries, entry after entry. */
    juce::StringArray collectKeys() const;
};

} // namespace maquillage
