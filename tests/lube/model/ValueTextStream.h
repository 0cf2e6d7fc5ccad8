#pragma once

#include "lube/text/StringTextSource.h"
#include "lube/text/TokenStreamInternals.h"
#include "lube/text/ValueScanner.h"

namespace lube_model_test
{

/** A token stream of the value lexer over a text, with the source it reads. */
struct ValueTextStream
{
    explicit ValueTextStream (const juce::String& text)
        : source (text), tokens (new lube::TokenStreamInternals (source, lube::ValueScanner::getInstance()))
    {
    }

    /** The number of the next token, consuming nothing. */
    int peek() { return tokens->peekToken (1); }

    lube::StringTextSource source;
    core::Ref<lube::TokenStreamInternals> tokens;
};

} // namespace lube_model_test
