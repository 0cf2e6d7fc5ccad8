#pragma once

#include "lube/model/Serializable.h"

namespace lube
{

/** A search criterion over a value's display text: equals, starts with, contains or ends with a
    pattern, optionally case-sensitive and optionally keeping white space (otherwise every run of
    white space counts as one space on both sides).

    Text form: the operator (star followed by "=", "^", "/" or "$"), then "_" when white space is kept and "-"
    when the search is case-sensitive, then the pattern as the string type writes it (bare or
    quoted); an inactive search writes the pattern alone, which cannot be read back. */
class TextSearch : public Serializable
{
public:
    enum Mode : std::int32_t
    {
        none = -1,
        equals = 0,
        startsWith = 1,
        contains = 2,
        endsWith = 3
    };

    TextSearch() = default;
    TextSearch (const juce::String& pattern, Mode mode, bool caseSensitive, bool keepWhitespace);

    juce::String getPattern() const { return pattern; }
    Mode getMode() const noexcept { return mode; }
    bool isCaseSensitive() const noexcept { return caseSensitive; }
    bool keepsWhitespace() const noexcept { return keepWhitespace; }
    bool isActive() const noexcept { return mode != none; }

    /** An empty pattern matches every text in every mode; otherwise mode none matches nothing. */
    bool matches (const juce::String& text) const;

    juce::String serialize() const override;

    /** Reads the whole text form; on false nothing of this search has changed (the stream may have
        lost the tokens read before the failure). */
    bool deserialize (core::Ref<TokenStreamInternals>& tokens) override;

private:
    bool caseSensitive = false;
    bool keepWhitespace = false;
    Mode mode = none;
    juce::String pattern;

    JUCE_LEAK_DETECTOR (TextSearch)
};

} // namespace lube
