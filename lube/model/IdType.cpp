/*
 * Writes and reads identifiers through the shared marked-number helpers; both directions must use
 * the same "@" for text to read back.
 */
#include "lube/model/IdType.h"

#include "lube/text/ValueScanner.h"

namespace lube
{

const IdType& IdType::getInstance()
{
    static const IdType instance;
    return instance;
}

juce::String IdType::toText (const ValueData& payload) const
{
    return writeMarked ("@", payload);
}

bool IdType::fromText (ValueData& payload, core::Ref<TokenStreamInternals>& tokens) const
{
    return readMarked (payload, tokens, ValueScanner::at);
}

} // namespace lube
