#pragma once

#include <juce_core/juce_core.h>

namespace maquillage
{

/** The toolkit's token split (an empty token between two break characters is kept, quote
    characters toggle quoting and stay in the token), keeping at most maxStyleRepeats tokens.
    Answers false when tokens were left out. */
bool splitStyleTokens (juce::StringArray& tokens, const juce::String& text, const juce::String& breakCharacters,
                       const juce::String& quoteCharacters);

} // namespace maquillage
