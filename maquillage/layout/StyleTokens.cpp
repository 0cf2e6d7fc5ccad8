/*
 * Cuts a text at break characters by walking one pointer along it, a token per round, until the
 * text or the token limit ends.
 */
#include "maquillage/layout/StyleTokens.h"

#include "maquillage/layout/StyleNumbers.h"

namespace maquillage
{

bool splitStyleTokens (juce::StringArray& tokens, const juce::String& text, const juce::String& breakCharacters,
                       const juce::String& quoteCharacters)
{
    tokens.clear();

    if (text.isEmpty())
        return true;

    auto p = text.getCharPointer();

    for (;;)
    {
        if (tokens.size() == maxStyleRepeats)
            return false;

        auto end = juce::CharacterFunctions::findEndOfToken (p, breakCharacters.getCharPointer(),
                                                             quoteCharacters.getCharPointer());
        tokens.add (juce::String (p, end));
        p = end;

        if (p.isEmpty())
            return true;

        // Steps over the break character, so "a," goes round once more and adds an empty last
        // token.
        ++p;
    }
}

} // namespace maquillage
