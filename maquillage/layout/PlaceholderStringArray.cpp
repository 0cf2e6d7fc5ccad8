/*
 * Keeps a list of entries split from style text and hands new values to them. Matching, removal
 * and joining use the text an entry shows now, not its template, so applyValuesToAll can change
 * which entries match.
 */
#include "maquillage/layout/PlaceholderStringArray.h"

#include "maquillage/layout/StyleTokens.h"

namespace maquillage
{

int PlaceholderStringArray::addClassTokens (const juce::String& text, bool preserveQuotes)
{
    juce::StringArray tokens;
    splitStyleTokens (tokens, text, " \t\r\n", preserveQuotes ? "\"" : "");

    // A new entry holds no values yet: its placeholders stay open until the next applyValuesToAll.
    for (const auto& token : tokens)
        add (PlaceholderString (token));

    return tokens.size();
}

bool PlaceholderStringArray::containsText (const juce::String& text) const
{
    return std::any_of (begin(), end(), [&] (const auto& entry) { return entry.getText() == text; });
}

void PlaceholderStringArray::removeText (const juce::String& text, bool ignoreCase)
{
    // Runs from the end, so a removal shifts only entries already checked.
    for (int i = size(); --i >= 0;)
    {
        const auto& entry = getReference (i).getText();

        if (ignoreCase ? entry.equalsIgnoreCase (text) : entry == text)
            remove (i);
    }
}

juce::String PlaceholderStringArray::joinTexts() const
{
    juce::StringArray texts;

    for (const auto& entry : *this)
        texts.add (entry.getText());

    return texts.joinIntoString (", ");
}

bool PlaceholderStringArray::applyValuesToAll (const juce::StringPairArray& values)
{
    bool any = false;

    for (auto& entry : *this)
        any = entry.applyValues (values) || any;

    return any;
}

juce::StringArray PlaceholderStringArray::collectKeys() const
{
    juce::StringArray keys;

    for (const auto& entry : *this)
        keys.addArray (entry.getPlaceholderKeys());

    return keys;
}

} // namespace maquillage
