/*
 * Writes and reads indexes through the shared marked-number helpers; toText and fromText must
 * agree on the "#" for text to read back.
 */
#include "lube/model/IndexType.h"

#include "lube/text/ValueScanner.h"

namespace lube
{

const IndexType& IndexType::getInstance()
{
    static const IndexType instance;
    return instance;
}

juce::String IndexType::toText (const ValueData& payload) const
{
    return writeMarked ("#", payload);
}

bool IndexType::fromText (ValueData& payload, core::Ref<TokenStreamInternals>& tokens) const
{
    return readMarked (payload, tokens, ValueScanner::hash);
}

} // namespace lube
